// One request to add graphs: which reader, which source, which title, or values
// that are already in memory. The diagram's AddGraph consumes it.
#pragma once

#include <memory>
#include <string>

#include "core/calc/formula.h"

#include "core/model/value_types.h"

namespace curvella {

class TPlot;
struct TReaderClass;

struct TGraphAppendParams {
  // A file or clipboard request; readerClass may be null (chosen by extension).
  TGraphAppendParams(const TReaderClass* readerClass, std::string fileName)
      : ReaderClass(readerClass), FileName(std::move(fileName)) {}
  // A graph from values already in memory; the arrays are taken over by the graph.
  TGraphAppendParams(TValueArray* valuesX, TValueArray* valuesY, std::string fileName, std::string title)
      : FileName(std::move(fileName)), Title(std::move(title)), ValuesX(valuesX), ValuesY(valuesY) {}

  // A formula graph; the graph takes the formula over.
  explicit TGraphAppendParams(std::unique_ptr<TFormulaParams> formula) : FormulaParams(std::move(formula)) {}

  TPlot* Plot = nullptr;  // set by AddGraph
  const TReaderClass* ReaderClass = nullptr;
  std::string FileName;
  std::string Title;
  // Where a reader puts its values, or where ready values are taken from.
  TValueArray* ValuesX = nullptr;
  TValueArray* ValuesY = nullptr;
  std::unique_ptr<TFormulaParams> FormulaParams;
  // The values of X or Y are time stamps (seconds since 1970 UTC): readers
  // set it, the new graph keeps it.
  bool XIsTime = false;
  bool YIsTime = false;
  // The input of clipboard readers (the core knows no clipboard: the caller passes its text).
  std::string Text;

  // Filled by the delimited reader: data rows that gave no point (header and
  // comment lines aside), and the physical line number of the first.
  struct TReadReport {
    size_t RowsWithoutPoint = 0;
    size_t FirstLine = 0;
    // 1-based columns X and Y came from when a table's first columns hold no numbers; 0: the first two.
    size_t XColumn = 0;
    size_t YColumn = 0;
  };
  TReadReport Report;
};

}  // namespace curvella

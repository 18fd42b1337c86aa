// The reader protocol. A reader class is a small descriptor (what the original
// design calls a class reference): it answers the class-level questions and
// creates readers. A reader fills the arrays named in the request, or, for a
// multi-graph reader, adds its graphs to the diagram itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/append_params.h"

namespace curvella {

class TDataReader;

struct TReaderClass {
  const char* Name;
  bool MultiGraph;
  void (*GetFileFilters)(std::vector<std::string>& lines);
  void (*GetFileExts)(std::vector<std::string>& exts);
  std::unique_ptr<TDataReader> (*Create)(TGraphAppendParams& params);

  bool IsMultiGraph() const { return MultiGraph; }
};

class TDataReader {
public:
  explicit TDataReader(TGraphAppendParams& params)
      : m_plot(params.Plot), m_fileName(params.FileName), m_valuesX(params.ValuesX), m_valuesY(params.ValuesY) {}
  virtual ~TDataReader() = default;
  TDataReader(const TDataReader&) = delete;
  TDataReader& operator=(const TDataReader&) = delete;

  // A chance to ask the user for options; false cancels the read.
  virtual bool Configure() { return true; }
  virtual void ReadData() = 0;

  // Class-level defaults; a reader class hides them with its own statics.
  static constexpr bool kMultiGraph = false;
  static void GetFileFilters(std::vector<std::string>&) {}
  static void GetFileExts(std::vector<std::string>&) {}

protected:
  TPlot* m_plot;
  std::string m_fileName;
  TValueArray* m_valuesX;
  TValueArray* m_valuesY;
};

// The descriptor of reader type R (one per type, made on first use).
template <class R>
const TReaderClass* ReaderClassOf() {
  static const TReaderClass cls{
      R::kClassName, R::kMultiGraph, &R::GetFileFilters, &R::GetFileExts,
      [](TGraphAppendParams& p) -> std::unique_ptr<TDataReader> { return std::make_unique<R>(p); }};
  return &cls;
}

}  // namespace curvella

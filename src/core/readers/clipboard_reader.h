// Two-column clipboard text, as the program itself copies graphs: optional
// "[PROPERTIES]" sections with a line's appearance, "[DATA]" sections with
// values, several graphs in one text. Each graph gets the properties written before it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/readers/csv_reader.h"

namespace curvella {

class TClipbrdDataReader : public TCSVDataReader {
public:
  static constexpr const char* kClassName = "TClipbrdDataReader";
  static constexpr bool kMultiGraph = true;
  // The input is the request's Text.
  explicit TClipbrdDataReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);

  // Adds a graph to the diagram at every section change that has points and at the end.
  void ReadData() override;

protected:
  bool HandlesLines() const override { return true; }
  bool LineValue(size_t index, std::string_view value) override;
  void LineEnd() override;

private:
  enum class TLineKind { Data, Other };
  void FinishGraph();
  bool DataValue(std::string_view value);

  TValueArray m_x, m_y;
  // The property lines of the current section, "[PROPERTIES]" first; none
  // before the first such section and after they went to a graph.
  std::optional<std::vector<std::string>> m_properties;
  bool m_inPropertiesSection = false;
  size_t m_sectionPoints = 0;

  // The current line.
  TLineKind m_lineKind = TLineKind::Other;
  bool m_lineFailed = false;
  int m_valueCount = 0;
  double m_lineValues[2] = {0, 0};
  // Time stamps (ISO 8601 as Copy Graph Data writes them, or a date and a time
  // of day as two values): which of the line's values are one, and whether the
  // section's X and Y held any.
  bool m_lineTime[2] = {false, false};
  bool m_sectionTime[2] = {false, false};
  std::string m_firstText;
  size_t m_skip = 0;
};

}  // namespace curvella

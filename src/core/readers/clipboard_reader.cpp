#include "core/readers/clipboard_reader.h"

#include <cctype>
#include <memory>

#include "core/base/number_text.h"
#include "core/chart/chart_ini.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/settings/prop_saver.h"
#include "core/time/time_stamp.h"

namespace curvella {

namespace {

constexpr std::string_view kPropertiesHeader = "[PROPERTIES]";
constexpr std::string_view kDataHeader = "[DATA]";
constexpr const char* kPropertiesSection = "PROPERTIES";

bool StartsWithNoCase(std::string_view text, std::string_view head) {
  if (text.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(head[i])) return false;
  return true;
}

}  // namespace

TClipbrdDataReader::TClipbrdDataReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : TCSVDataReader(params, settings) {
  m_valuesX = &m_x;
  m_valuesY = &m_y;
  SetSource(std::make_unique<TMemorySource>(params.Text, m_fileName));
}

void TClipbrdDataReader::ReadData() {
  m_nextX = Settings().OneColumnFirst;
  m_skip = Settings().SkipFirstLines > 0 ? static_cast<size_t>(Settings().SkipFirstLines) : 0;
  m_properties.reset();
  m_inPropertiesSection = false;
  m_sectionPoints = 0;
  m_sectionTime[0] = m_sectionTime[1] = false;
  InitFormatSettings();
  InitValueSeparators();
  ScanInput();
  FinishGraph();
}

// A line reaches here value by value; its first value decides what it is. Only
// the part before the first separator of a section or property line counts.
bool TClipbrdDataReader::LineValue(size_t index, std::string_view value) {
  if (index == 0) {
    m_lineKind = TLineKind::Other;
    if (!value.empty() && value[0] == '[') {
      if (StartsWithNoCase(value, kPropertiesHeader)) {
        FinishGraph();
        m_properties.emplace().emplace_back(kPropertiesHeader);
        m_inPropertiesSection = true;
      } else if (value.substr(0, kDataHeader.size()) == kDataHeader) {
        FinishGraph();
        m_inPropertiesSection = false;
      }
      return false;
    }
    if (m_inPropertiesSection) {
      m_properties->emplace_back(value);
      return false;
    }
    m_lineKind = TLineKind::Data;
    m_valueCount = 0;
    m_lineTime[0] = m_lineTime[1] = false;
    m_lineFailed = m_lineIndex <= m_skip;
    if (m_lineFailed) return false;
  }
  return DataValue(value);
}

// The two-column rules of delimited text: at most two values, a failing value
// switches the separator when autodetecting (for the rest of the read) and is
// tried once more, and a value that still fails drops the line.
bool TClipbrdDataReader::DataValue(std::string_view value) {
  double v;
  bool ok = ParseNumber(value, m_decimalSeparator, v);
  const TTimeColumn time(Settings().MonthFirst());
  if (!ok && m_valueCount == 1 && m_lineTime[0]) {
    // "2024-03-01" then "12:00:00": one stamp.
    if (time.Read(m_firstText + " " + std::string(value), v)) {
      m_lineValues[0] = v;
      return true;
    }
  }
  if (!ok && time.Read(value, v)) {
    if (m_valueCount == 0) m_firstText = value;
    m_lineTime[m_valueCount] = true;
    m_lineValues[m_valueCount++] = v;
    return m_valueCount < 2;
  }
  if (!ok && m_autodetect) {
    m_decimalSeparator = m_decimalSeparator == '.' ? ',' : '.';
    ok = ParseNumber(value, m_decimalSeparator, v);
  }
  if (!ok) {
    m_lineFailed = true;
    return false;
  }
  m_lineValues[m_valueCount++] = v;
  return m_valueCount < 2;
}

void TClipbrdDataReader::LineEnd() {
  if (m_lineKind != TLineKind::Data || m_lineFailed || m_valueCount == 0) return;
  // A lone time stamp is no Y.
  if (m_valueCount == 1 && m_lineTime[0]) return;
  m_sectionTime[0] = m_sectionTime[0] || (m_valueCount == 2 && m_lineTime[0]);
  m_sectionTime[1] = m_sectionTime[1] || m_lineTime[m_valueCount - 1];
  if (m_valueCount == 1) {
    AddPoint(m_nextX, m_lineValues[0]);
    m_nextX += Settings().OneColumnInc;
  } else {
    AddPoint(m_lineValues[0], m_lineValues[1]);
  }
  ++m_sectionPoints;
}

void TClipbrdDataReader::FinishGraph() {
  if (m_sectionPoints == 0) return;  // the properties wait for data
  m_sectionPoints = 0;
  CutArrays();
  // Each graph's generated X starts afresh, as the graph of a one-column file would.
  m_nextX = Settings().OneColumnFirst;
  TGraph* graph = nullptr;
  auto params = std::make_unique<TGraphAppendParams>(&m_x, &m_y, m_fileName, "");
  params->XIsTime = m_sectionTime[0];
  params->YIsTime = m_sectionTime[1];
  m_sectionTime[0] = m_sectionTime[1] = false;
  if (m_plot) graph = m_plot->AddGraph(std::move(params), nullptr);
  m_x.clear();
  m_y.clear();
  // The properties belonged to this data, whether or not its graph could be made.
  std::optional<std::vector<std::string>> properties = std::move(m_properties);
  m_properties.reset();
  if (!graph || !properties) return;
  TPropSaver ini;
  ini.LoadFromLines(*properties, true);
  TChartChangeScope changed(m_plot->Chart());
  // The title stays the graph's own.
  ReadSeriesIni(ini, kPropertiesSection, graph->Series(), false);
}

}  // namespace curvella

#include "core/readers/instrument_readers.h"

#include "core/base/number_text.h"
#include "core/base/texts.h"

namespace curvella {

void TOOFileReader::GetFileFilters(std::vector<std::string>& lines) {
  lines.push_back(Txt("Filter_OO") + " (*.Scope)|*.scope|");
}

void TOOFileReader::GetFileExts(std::vector<std::string>& exts) { exts.push_back("scope"); }

void TDagatronFileReaders::GetFileFilters(std::vector<std::string>& lines) {
  lines.push_back(Txt("Filter_Dag") + " (*.*)|*.*|");
}

void TDagatronFileReaders::InitFormatSettings() {
  m_decimalSeparator = '.';
  m_autodetect = false;
}

bool TDagatronFileReaders::LineValue(size_t index, std::string_view value) {
  if (index == 0) m_reading.clear();
  // Time stamps (hh:mm:ss) go; digit groups written with blanks join up.
  if (value.find(':') == std::string_view::npos) m_reading.append(value);
  return true;
}

void TDagatronFileReaders::LineEnd() {
  std::string_view text = m_reading;
  // Units after the number ("Hz") go.
  const auto lastDigit = text.find_last_of("0123456789");
  if (lastDigit != std::string_view::npos) text = text.substr(0, lastDigit + 1);
  double v;
  if (!ParseNumber(text, '.', v) || !(v > 0)) return;
  if (Count() > 0 && v == LastY()) return;  // the counter repeats its last reading
  AddPoint(m_nextX, v);
  m_nextX += Settings().OneColumnInc;
}

}  // namespace curvella

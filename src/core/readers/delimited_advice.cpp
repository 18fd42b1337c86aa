/*
 * Suggests reader-setting changes for delimited files by reading the source again under trial
 * settings, and spots texts whose single comma per line could be a decimal comma. AdviseDelimited
 * opens the source afresh through the opener for each trial and keeps the trial that reads the
 * most points. OneCommaPerLine scans the raw bytes with TCommaLines, which uses the base reader's
 * input (Rewind, Input) but replaces ReadData with its own line check. TDelimitedReadAdvisor
 * connects both to the program: Advice runs after a CSV read fails with too few points, and
 * GraphRead runs after a CSV read succeeds. Both read the settings through a reference that the
 * advisor holds for its whole life.
 */
#include "core/readers/delimited_advice.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/model/graph.h"
#include "core/readers/csv_reader.h"

namespace curvella {

namespace {

// Reads the whole source with the CSV reader under the given settings into two local arrays. The
// point count is the length of the shorter array.
size_t PointsWith(const TSourceOpener& open, const TReaderSettings& settings) {
  TValueArray x, y;
  TGraphAppendParams params(nullptr, std::string());
  params.ValuesX = &x;
  params.ValuesY = &y;
  TCSVDataReader reader(params, &settings);
  // open() returns a new source each time, so every trial starts at the beginning of the text.
  reader.SetSource(open());
  reader.ReadData();
  return std::min(x.size(), y.size());
}

// Sees the text as the readers do (byte-order mark, UTF-16) and looks at its lines.
class TCommaLines : public TDataReader {
public:
  // Marks each configured value separator, plus tab and space, in m_others. Byte checks for a
  // comma before it looks at this table, and OneCommaPerLine has already refused settings where
  // ',' separates values.
  TCommaLines(TGraphAppendParams& params, const TReaderSettings& settings, std::unique_ptr<TByteSource> source)
      : TDataReader(params, &settings) {
    SetSource(std::move(source));
    for (unsigned char c : settings.ValueSeparators) m_others[c] = true;
    m_others['\t'] = m_others[' '] = true;
  }

  // Becomes true only when ReadData saw at least one non-empty line and every line held exactly
  // one comma. It stays false after any failed line and for an all-blank text.
  bool Result = false;

  // Feeds the bytes in 64 KiB blocks and stops at the first bad byte with Result still false. The
  // final EndLine handles a last line that has no line break after it.
  void ReadData() override {
    Rewind();
    TByteSource& in = Input();
    std::vector<char> buf(64 * 1024);
    bool any = false;
    for (size_t n; (n = in.Read(buf.data(), buf.size())) > 0;)
      for (size_t i = 0; i < n; ++i)
        if (!Byte(static_cast<unsigned char>(buf[i]), any)) return;
    if (!EndLine(any)) return;
    Result = any;
  }

private:
  // Blanks count only inside the line: a blank is held back until more text follows.
  bool Byte(unsigned char c, bool& any) {
    // NUL, LF and CR each end a line. CR LF therefore ends one line and then an empty one, and
    // EndLine accepts empty lines.
    if (c == 0 || c == '\n' || c == '\r') return EndLine(any);
    if (c == '\t' || c == ' ') {
      // Leading blanks (m_length 0) are dropped. Later blanks wait, and trailing ones are
      // forgotten when the line ends. For example, "  1,5 " passes, while "1, 5" fails at the 5.
      if (m_length > 0) ++m_pendingBlanks;
      return true;
    }
    if (m_pendingBlanks > 0) return false;  // a blank between two parts of the line
    if (c == ',') {
      // A second comma on one line, as in "1,2,3", stops the whole scan.
      if (++m_commas > 1) return false;
    } else if (m_others[c]) {
      // Any other configured separator, such as ';', fails the line.
      return false;
    }
    ++m_length;
    return true;
  }

  // A line passes when it is empty or held exactly one comma, so a line like "12" fails. The
  // counters are reset for the next line, and any records that some text was seen.
  bool EndLine(bool& any) {
    const bool empty = m_length == 0;
    const bool ok = empty || m_commas == 1;
    any = any || !empty;
    m_length = 0;
    m_commas = 0;
    m_pendingBlanks = 0;
    return ok;
  }

  bool m_others[256] = {};
  size_t m_length = 0;
  int m_commas = 0;
  int m_pendingBlanks = 0;
};

// Decides whether "1,2" could be one number. It cannot when the point is fixed. Under the system
// setting it can only when the system uses a comma, and under any other choice it can.
bool CommaMayBeDecimal(const TReaderSettings& s) {
  switch (s.DecimalSeparator) {
    case TReaderSettings::kDecPoint: return false;
    case TReaderSettings::kDecSystem: return s.SystemDecimalSeparator == ',';
    default: return true;
  }
}

}  // namespace

// Trials run in the listed order on a copy of the settings. Only a count of at least two points is
// kept, and a later trial must beat the best strictly. For example, if ',' reads 40 points and '.'
// alone also reads 40, ',' stays.
TDelimitedAdvice AdviseDelimited(const TSourceOpener& open, const TReaderSettings& settings) {
  struct TTrial {
    char separator;
    bool point;
  };
  const TTrial trials[] = {{',', false}, {';', false}, {0, true}, {',', true}, {';', true}};
  TDelimitedAdvice best;
  for (const TTrial& t : trials) {
    // A separator that is already set, or a point that is already fixed, would leave the settings
    // unchanged, so those trials are skipped.
    if (t.separator && settings.ValueSeparators.find(t.separator) != std::string::npos) continue;
    if (t.point && settings.DecimalSeparator == TReaderSettings::kDecPoint) continue;
    TReaderSettings trial = settings;
    // The trial copy drops the ConfigureTable callback, so trial reads run without it.
    trial.ConfigureTable = nullptr;
    if (t.separator) trial.ValueSeparators += t.separator;
    if (t.point) trial.DecimalSeparator = TReaderSettings::kDecPoint;
    size_t points = 0;
    try {
      points = PointsWith(open, trial);
    } catch (const std::exception&) {
      // Any exception ends the search and also discards a result that an earlier trial found.
      return {};  // what fails here failed for its own reason, not for the settings
    }
    if (points >= 2 && points > best.Points) best = {t.separator, t.point, points};
  }
  return best;
}

TDelimitedAdvice AdviseDelimitedFile(const std::string& fileName, const TReaderSettings& settings) {
  // The lambda captures fileName by reference. It is called only while AdviseDelimited runs, so
  // the name is still alive.
  return AdviseDelimited([&] { return std::make_unique<TFileSource>(fileName); }, settings);
}

bool OneCommaPerLine(const TSourceOpener& open, const TReaderSettings& settings) {
  // Returns false without reading when ',' already separates values or cannot be a decimal comma.
  if (settings.ValueSeparators.find(',') != std::string::npos || !CommaMayBeDecimal(settings)) return false;
  try {
    TGraphAppendParams params(nullptr, std::string());
    TCommaLines lines(params, settings, open());
    lines.ReadData();
    return lines.Result;
  } catch (const std::exception&) {
    // An unreadable file gives false instead of an error.
    return false;
  }
}

bool OneCommaPerLineFile(const std::string& fileName, const TReaderSettings& settings) {
  return OneCommaPerLine([&] { return std::make_unique<TFileSource>(fileName); }, settings);
}

// For example, values {1.2, 3.4, 5.6, 7.8} with count 3 and separator ',' give "1,2; 3,4; 5,6
// ...".
std::string FirstValuesText(const TValueArray& values, size_t count, char decimalSeparator) {
  std::string out;
  for (size_t i = 0; i < values.size() && i < count; ++i) {
    if (i) out += "; ";
    out += FormatNumber(values[i], decimalSeparator);
  }
  if (values.size() > count) out += " ...";
  return out;
}

// ---- the program's advisor ---------------------------------------------------------

namespace {

// One-column files get X from the settings, step by step as the reader adds them.
bool OneColumnX(const TValueArray& x, const TReaderSettings& s) {
  // Compares exactly against a running sum. With OneColumnFirst 1 and OneColumnInc 1, X {1,2,3}
  // matches and {1,3} fails at 3. An empty X gives false.
  double next = s.OneColumnFirst;
  for (double v : x) {
    if (v != next) return false;
    next += s.OneColumnInc;
  }
  return !x.empty();
}

}  // namespace

// m_settings is a reference, so the settings object must outlive the advisor, and later edits to
// it reach the next advice.
TDelimitedReadAdvisor::TDelimitedReadAdvisor(const TReaderSettings& settings, std::function<void()> openSettings,
                                             std::function<void(const std::string& text)> showStatus)
    : m_settings(settings), m_openSettings(std::move(openSettings)), m_showStatus(std::move(showStatus)) {}

// Chooses one of three texts: separator with point, separator alone, or point alone. A result with
// fewer than two points gives empty text.
std::string TDelimitedReadAdvisor::AdviceText(const TDelimitedAdvice& a) {
  if (!a.Found()) return {};
  const long long points = static_cast<long long>(a.Points);
  const std::string separator(1, a.ValueSeparator);
  if (a.ValueSeparator && a.DecimalPoint) return TxtFmt("ReadHint_SeparatorPoint", {separator, points});
  if (a.ValueSeparator) return TxtFmt("ReadHint_Separator", {separator, points});
  return TxtFmt("ReadHint_DecimalPoint", {points});
}

std::string TDelimitedReadAdvisor::OptionsAdviceText(const TDelimitedAdvice& a) {
  if (!a.Found()) return {};
  std::string options;
  // For example, ';' with the point gives sep=";" dec=point, and the point alone gives dec=point.
  if (a.ValueSeparator) options = "sep=\"" + std::string(1, a.ValueSeparator) + "\"";
  if (a.DecimalPoint) options += std::string(options.empty() ? "" : " ") + "dec=point";
  return TxtFmt("ReadHint_Options", {options, static_cast<long long>(a.Points)});
}

std::string TDelimitedReadAdvisor::Advice(const std::string& fileName, const TReaderClass* readerClass,
                                          const std::exception& error) {
  const auto* e = dynamic_cast<const ECurvellaError*>(&error);
  // Only a CSV read that fails with the too-few-points error gets advice. Other readers and other
  // errors get an empty string.
  if (readerClass != ReaderClassOf<TCSVFileReader>() || !e || e->ConstName() != "Err_TooFewPoints") return {};
  const TDelimitedAdvice advice = AdviseDelimitedFile(fileName, m_settings);
  return m_openSettings ? AdviceText(advice) : OptionsAdviceText(advice);
}

void TDelimitedReadAdvisor::OpenSettings() {
  if (m_openSettings) m_openSettings();
}

void TDelimitedReadAdvisor::GraphRead(const std::string& fileName, const TReaderClass* readerClass,
                                      const TGraph& graph, const TGraphAppendParams::TReadReport& report) {
  // Notes are collected into one text with lines joined by CR LF. The text is shown once, and only
  // when some note was made.
  if (readerClass != ReaderClassOf<TCSVFileReader>() || !m_showStatus) return;
  std::string text;
  if (report.XColumn || report.YColumn)
    text = TxtFmt("ReadNote_Columns", {fileName, static_cast<long long>(report.XColumn),
                                       static_cast<long long>(report.YColumn)});
  auto add = [&](const std::string& more) { text += (text.empty() ? "" : "\r\n") + more; };
  // One skipped row is reported with its line. Several skipped rows are reported with their count
  // and the first line.
  if (report.RowsWithoutPoint == 1)
    add(TxtFmt("ReadNote_RowSkipped", {fileName, static_cast<long long>(report.FirstLine)}));
  else if (report.RowsWithoutPoint > 1)
    add(TxtFmt("ReadNote_RowsSkipped", {fileName, static_cast<long long>(report.RowsWithoutPoint),
                                        static_cast<long long>(report.FirstLine)}));
  // Files with two values on a line have a separator, so only one-column results need the look at the file.
  if (OneColumnX(graph.ValuesX(), m_settings) && OneCommaPerLineFile(fileName, m_settings))
    add(TxtFmt("ReadHint_OneComma",
               {graph.Title(), FirstValuesText(graph.ValuesY(), 3, m_settings.SystemDecimalSeparator)}));
  if (!text.empty()) m_showStatus(text);
}

}  // namespace curvella

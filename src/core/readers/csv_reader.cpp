// Index:
//   settings            InitValueSeparators, InitFormatSettings, byte classes
//   line rules          the standard two-value rules; the hook for other rules
//   scanner             blocks, carried partial values, the chunk loop
//   file reader         filters and extensions
#include "core/readers/csv_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/texts.h"
#include "core/readers/delimited_layout.h"

namespace curvella {

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// Lines of fields are held whole up to this length.
constexpr size_t kMaxWholeLine = size_t(64) << 20;

inline char Switched(char sep) { return sep == '.' ? ',' : '.'; }

// Whether a value's first n bytes already rule out a number, whichever
// decimal separator autodetection may end up with.
bool CannotBeNumber(const char* p, size_t n, char decimalSeparator) {
  const char other = Switched(decimalSeparator);
  for (size_t i = 0; i < n; ++i) {
    const char c = p[i];
    const bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' ||
                         c == decimalSeparator || c == other || c == '"';
    if (!numeric) return true;
  }
  return false;
}

// [b, e) is already known to be digits with at most one separator and an
// optional exponent; only the conversion is left.
inline bool ConvertValidated(const char* b, const char* e, char sep, bool hasSep, double& v) {
  char tmp[64];
  if (hasSep && sep != '.') {
    const size_t n = static_cast<size_t>(e - b);
    if (n > sizeof tmp) return false;
    std::memcpy(tmp, b, n);
    for (size_t i = 0; i < n; ++i)
      if (tmp[i] == sep) {
        tmp[i] = '.';
        break;
      }
    b = tmp;
    e = tmp + n;
  }
  const auto r = std::from_chars(b, e, v, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == e;
}

// Mantissa and power of ten both exact doubles: one IEEE operation rounds
// correctly, so the result is bit for bit what from_chars gives. Most values
// written by programs ("%.15g") take this road.
inline bool ExactFastPath(uint64_t mant, size_t digits, long exp10, double& v) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits > 19 || mant > (uint64_t(1) << 53) || exp10 < -22 || exp10 > 22) return false;
  const double m = static_cast<double>(mant);
  v = exp10 < 0 ? m / kPow10[-exp10] : m * kPow10[exp10];
  return true;
}

}  // namespace

// ---- settings ----------------------------------------------------------------

TCSVDataReader::TCSVDataReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : TDataReader(params, settings) {}

void TCSVDataReader::InitValueSeparators() {
  m_valueSeparators.reset();
  for (char c : Settings().ValueSeparators) m_valueSeparators.set(U(c));
  m_valueSeparators.set('\t');
  m_valueSeparators.set(' ');
}

void TCSVDataReader::InitFormatSettings() {
  switch (Settings().DecimalSeparator) {
    case TReaderSettings::kDecPoint: m_decimalSeparator = '.'; break;
    case TReaderSettings::kDecComma: m_decimalSeparator = ','; break;
    default: m_decimalSeparator = Settings().SystemDecimalSeparator; break;
  }
  m_autodetect = Settings().DecimalSeparator == TReaderSettings::kDecAutodetect;
}

uint8_t TCSVDataReader::BaseClass(unsigned char c) const {
  if (c == 0 || c == '\n' || c == '\r') return kEol;
  if (c <= 8) return kIllegal;
  if (m_valueSeparators[c]) return m_fieldMode && c != ' ' && c != '\t' ? kHard : kSep;
  if (c >= '0' && c <= '9') return kDigit;
  if (c == '+' || c == '-') return kSign;
  if (c == 'e' || c == 'E') return kExp;
  if (m_fastNumbers && c == U(m_decimalSeparator)) return kDec;
  return kOther;
}

void TCSVDataReader::BuildClasses() {
  const char d = m_decimalSeparator;
  m_fastNumbers = !((d >= '0' && d <= '9') || d == '+' || d == '-' || d == 'e' || d == 'E');
  for (int c = 0; c < 256; ++c) m_class[c] = BaseClass(static_cast<unsigned char>(c));
}

void TCSVDataReader::SwitchDecimalSeparator() {
  const char old = m_decimalSeparator;
  m_decimalSeparator = Switched(old);
  if (!m_fastNumbers) {
    BuildClasses();
    return;
  }
  // A header line switches once per line: touch two entries, not the table.
  m_class[U(old)] = BaseClass(U(old));
  m_class[U(m_decimalSeparator)] = BaseClass(U(m_decimalSeparator));
}

// ---- line rules --------------------------------------------------------------

struct TCSVDataReader::TStandardLines {
  TCSVDataReader& r;
  size_t skip;
  // Lines up to here are skipped or a header: they are not counted as rows without a point.
  size_t countFrom;
  double inc;

  void NewLine() {
    r.m_lineSkipped = r.m_lineIndex <= skip;
    r.m_lineFailed = r.m_lineSkipped;
    r.m_lineComment = false;
    r.m_valueCount = 0;
    r.m_field = 0;
    r.m_hasToken = false;
    r.m_have[0] = r.m_have[1] = false;
  }
  bool Wants() const {
    return !r.m_lineFailed && (r.m_fieldMode ? r.m_field + r.m_hasToken <= std::max(r.m_xAt, r.m_yAt)
                                             : r.m_valueCount < 2);
  }
  // Fields: whether the value at the current place is X or Y (others are not read).
  bool Used() const { return r.m_field == r.m_xAt || r.m_field == r.m_yAt; }
  void Store(double v) {
    if (r.m_fieldMode) {
      const int slot = r.m_field == r.m_xAt ? 0 : 1;
      r.m_values[slot] = v;
      r.m_have[slot] = true;
    } else {
      r.m_values[r.m_valueCount++] = v;
    }
  }
  void Hard() {
    ++r.m_field;
    r.m_hasToken = false;
  }
  // Fields: a value after another one (blanks between) takes the next place.
  void NextToken() {
    if (r.m_hasToken) ++r.m_field;
    r.m_hasToken = true;
  }

  // Validates and converts a plain decimal number where it lies; q ends up just
  // after it. False leaves the value to ParseNumber, which has the last word.
  bool FastNumber(const char*& q, double& out) const {
    const uint8_t* cls = r.m_class;
    {
      bool neg = false;
      if (cls[U(*q)] == kSign) {
        neg = *q == '-';
        ++q;
      }
      const char* num = q;
      uint64_t mant = 0;  // meaningful while digits <= 19
      while (cls[U(*q)] == kDigit) mant = mant * 10 + static_cast<unsigned>(*q++ - '0');
      size_t digits = static_cast<size_t>(q - num);
      long fracDigits = 0;
      bool hasSep = false;
      if (cls[U(*q)] == kDec) {
        hasSep = true;
        const char* frac = ++q;
        while (cls[U(*q)] == kDigit) mant = mant * 10 + static_cast<unsigned>(*q++ - '0');
        fracDigits = q - frac;
        digits += static_cast<size_t>(fracDigits);
      }
      bool ok = digits > 0;
      long exp10 = 0;
      if (ok && cls[U(*q)] == kExp) {
        ++q;
        bool expNeg = false;
        if (cls[U(*q)] == kSign) expNeg = *q++ == '-';
        const char* exp = q;
        while (cls[U(*q)] == kDigit) {
          if (exp10 < 100000) exp10 = exp10 * 10 + (*q - '0');
          ++q;
        }
        ok = q != exp;
        if (expNeg) exp10 = -exp10;
      }
      if (ok && cls[U(*q)] <= kSep) {
        double v;
        if (ExactFastPath(mant, digits, exp10 - fracDigits, v) ||
            ConvertValidated(num, q, r.m_decimalSeparator, hasSep, v)) {
          out = neg ? -v : v;
          return true;
        }
      }
    }
    return false;
  }

  // Converts the value starting at p and returns its end.
  const char* Value(const char* p, const char* end) {
    const uint8_t* cls = r.m_class;
    const char* q = p;
    double v;
    if (r.m_fieldMode) {
      NextToken();
      if (!Used()) {
        if (r.m_field == 0 && *p == '#') r.m_lineComment = true;
        if (*p == '"')
          if (const char* after = r.TakeQuoted(p, end, r.m_fieldText)) return after;
        while (cls[U(*q)] > kSep) ++q;
        return q;
      }
      if (r.m_timeX && r.m_field == r.m_xAt) return TimeValue(p, end);
      if (*p == '"') {
        if (const char* after = r.TakeQuoted(p, end, r.m_fieldText)) {
          if (!IsMissingField(r.m_fieldText)) Convert(r.m_fieldText);
          return after;
        }
      }
    } else if (r.m_timeX && r.m_valueCount == 0) {
      return TimeValue(p, end);
    }
    if (r.m_fastNumbers && FastNumber(q, v)) {
      Store(v);
      return q;
    }
    q = p;
    while (cls[U(*q)] > kSep) ++q;
    Slow(std::string_view(p, static_cast<size_t>(q - p)));
    return q;
  }

  // A time stamp for X; it may hold blanks ("2024-03-01 12:00"). Anything
  // else fails the line, as a word in place of a number does.
  const char* TimeValue(const char* p, const char* end) {
    const uint8_t* cls = r.m_class;
    double v;
    if (*p == '"') {
      if (const char* after = r.TakeQuoted(p, end, r.m_fieldText)) {
        if (r.m_fieldMode && IsMissingField(r.m_fieldText)) return after;
        if (r.m_timeX->Read(r.m_fieldText, v)) Store(v);
        else r.m_lineFailed = true;
        return after;
      }
    }
    const char* q = r.m_timeX->Scan(p, end, v);
    if (q && (q == end || cls[U(*q)] <= kSep)) {
      Store(v);
      return q;
    }
    q = p;
    while (cls[U(*q)] > kSep) ++q;
    const std::string_view text(p, static_cast<size_t>(q - p));
    NoteComment(text);
    if (!(r.m_fieldMode && IsMissingField(text))) r.m_lineFailed = true;
    return q;
  }

  // A line whose first value starts with "#" is a comment: it fails as any
  // other word does, but is not reported as a row without a point.
  void NoteComment(std::string_view text) {
    const bool first = r.m_fieldMode ? r.m_field == 0 : r.m_valueCount == 0;
    if (first && !text.empty() && text.front() == '#') r.m_lineComment = true;
  }

  void Slow(std::string_view text) {
    NoteComment(text);
    // R writes its numbers in quotes.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      r.m_fieldText = UnquoteField(text);
      text = r.m_fieldText;
    }
    if (r.m_fieldMode && IsMissingField(text)) return;
    Convert(text);
  }

  void Convert(std::string_view text) {
    double v;
    if (ParseNumber(text, r.m_decimalSeparator, v)) return Store(v);
    if (r.m_autodetect) {
      // The switch stays for the rest of the read, whatever the retry gives.
      r.SwitchDecimalSeparator();
      if (ParseNumber(text, r.m_decimalSeparator, v)) return Store(v);
    }
    r.m_lineFailed = true;
  }

  // A value too long to hold that can be no number with either separator; it
  // fails exactly as its conversion would.
  void Invalid() {
    if (r.m_fieldMode) {
      NextToken();
      if (!Used()) return;
    }
    if (r.m_autodetect) r.SwitchDecimalSeparator();
    r.m_lineFailed = true;
  }
  bool CanDrop(const char* p, size_t n) const { return CannotBeNumber(p, n, r.m_decimalSeparator); }

  void EndLine() {
    const bool counted = r.m_lineIndex > countFrom && !r.m_lineComment;
    if (r.m_lineFailed) {
      if (counted) NoPoint();
      return;
    }
    if (!r.m_fieldMode) {
      if (r.m_valueCount == 1 && r.m_timeX) {
        if (counted) NoPoint();
      } else if (r.m_valueCount == 1) {
        r.AddPoint(r.m_nextX, r.m_values[0]);
        r.m_nextX += inc;
      } else {
        r.AddPoint(r.m_values[0], r.m_values[1]);
      }
      return;
    }
    // A row that lacks its Y gives no point: the one-column rule is for one-column files.
    if (r.m_field == 0 && r.m_have[0] && r.m_oneColumn && r.m_xAt == 0 && !r.m_timeX) {
      r.AddPoint(r.m_nextX, r.m_values[0]);
      r.m_nextX += inc;
    } else if (r.m_field > 0 && r.m_have[0] && r.m_have[1]) {
      r.AddPoint(r.m_values[0], r.m_values[1]);
    } else if (counted) {
      NoPoint();
    }
  }

  void NoPoint() {
    if (r.m_rowsWithoutPoint++ == 0) r.m_firstWithoutPoint = r.m_lineIndex;
  }
};

struct TCSVDataReader::TCustomLines {
  TCSVDataReader& r;
  size_t index = 0;
  bool wants = true;

  bool hasToken = false;

  void NewLine() {
    index = 0;
    wants = true;
    hasToken = false;
    r.LineStart();
  }
  bool Wants() const { return wants; }
  void Hard() {
    ++index;
    hasToken = false;
  }
  const char* Value(const char* p, const char* end) {
    if (r.m_fieldMode) {
      if (hasToken) ++index;
      hasToken = true;
      if (*p == '"') {
        if (const char* after = r.TakeQuoted(p, end, r.m_fieldText)) {
          wants = r.LineValue(index, r.m_fieldText);
          return after;
        }
      }
    }
    const char* q = p;
    while (r.m_class[U(*q)] > kSep) ++q;
    std::string_view text(p, static_cast<size_t>(q - p));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      r.m_fieldText = UnquoteField(text);
      text = r.m_fieldText;
    }
    wants = r.LineValue(r.m_fieldMode ? index : index++, text);
    return q;
  }
  // A value bigger than the whole buffer that cannot be a number is of no use
  // to any reader: it is passed on as a word that converts to nothing, so
  // memory stays bounded and the values after it keep their places.
  void Invalid() {
    if (r.m_fieldMode && hasToken) ++index;
    hasToken = true;
    wants = r.LineValue(r.m_fieldMode ? index : index++, std::string_view("?"));
  }
  bool CanDrop(const char* p, size_t n) const { return CannotBeNumber(p, n, r.m_decimalSeparator); }
  void EndLine() { r.LineEnd(); }
};

void TCSVDataReader::ReadData() {
  m_nextX = Settings().OneColumnFirst;
  m_timeX.reset();
  m_request->XIsTime = false;
  InitFormatSettings();
  InitValueSeparators();
  // Readers with their own line rules keep runs of separators and look at nothing first.
  m_fieldMode = !HandlesLines() && !HardSeparators(SeparatorText()).empty();
  if (!HandlesLines()) ApplyLayout();
  ScanInput();
  CutArrays();
  m_request->XIsTime = m_timeX.has_value();
  m_report->RowsWithoutPoint = m_rowsWithoutPoint;
  m_report->FirstLine = m_rowsWithoutPoint ? PhysicalLine(m_firstWithoutPoint) : 0;
}

std::string TCSVDataReader::SeparatorText() const {
  std::string text;
  for (int c = 1; c < 256; ++c)
    if (m_valueSeparators[static_cast<size_t>(c)]) text += static_cast<char>(c);
  return text;
}

TDelimitedLayout TCSVDataReader::LookAtLayout(size_t skip, const std::string& separators,
                                              std::vector<std::string>* lines) {
  TReaderSettings probe = Settings();
  probe.ValueSeparators = HardSeparators(separators);
  probe.DecimalSeparator = m_autodetect ? TReaderSettings::kDecAutodetect
                           : m_decimalSeparator == ',' ? TReaderSettings::kDecComma
                                                       : TReaderSettings::kDecPoint;
  std::vector<std::string> first = FirstLines(skip, kLayoutSampleLines);
  TDelimitedLayout layout = DetectLayout(first, m_fileName, probe);
  if (lines) *lines = std::move(first);
  return layout;
}

void TCSVDataReader::ApplyLayout() {
  m_headerLines = 0;
  m_oneColumn = true;
  m_xAt = 0;
  m_yAt = 1;
  m_timeX.reset();
  if (!Settings().DetectLayout) return;
  const int skip = Settings().SkipFirstLines;
  std::vector<std::string> lines;
  const TDelimitedLayout layout = LookAtLayout(skip > 0 ? static_cast<size_t>(skip) : 0, SeparatorText(), &lines);
  if (layout.Separator) {
    m_valueSeparators.set(U(layout.Separator));
    m_fieldMode = true;
    // A comma table's numbers can only have decimal points.
    if (layout.Separator == ',') {
      m_decimalSeparator = '.';
      m_autodetect = false;
    }
  }
  m_headerLines = layout.HeaderLines;
  m_oneColumn = layout.Columns <= 1;
  // A table whose first columns hold dates or names: X and Y are its first two
  // columns of numbers (as other programs take them), and the report says so.
  const std::vector<size_t>& numbers = layout.NumberColumns;
  const bool firstAreNumbers = numbers.size() >= 2 && numbers[0] == 0 && numbers[1] == 1;
  if (m_fieldMode && layout.HeaderLines > 0 && numbers.size() >= 2 && !firstAreNumbers) {
    m_xAt = numbers[0];
    m_yAt = numbers[1];
    m_report->XColumn = m_xAt + 1;
    m_report->YColumn = m_yAt + 1;
  }
  DetectTimeX(layout, lines);
}

void TCSVDataReader::DetectTimeX(const TDelimitedLayout& layout, const std::vector<std::string>& lines) {
  const TTimeReadOptions options{Settings().MonthFirst()};
  auto isComment = [](std::string_view l) {
    const size_t i = l.find_first_not_of(" \t");
    return i != std::string_view::npos && l[i] == '#';
  };
  const std::string hard = m_fieldMode ? HardSeparators(SeparatorText()) : std::string();
  // A header of words above stamps may not line up with the numbers below
  // (stamps hold blanks), so the layout can miss it: leading lines with no
  // stamp in them are a header too.
  size_t from = std::min(layout.HeaderLines, lines.size());
  if (from == 0) {
    const TTimeColumn any(options.MonthFirst);
    auto hasStamp = [&](const std::string& line) {
      for (const std::string& f : m_fieldMode ? SplitFields(line, hard) : std::vector<std::string>{line}) {
        std::string_view v = f;
        v.remove_prefix(std::min(v.size(), v.find_first_not_of(" \t")));
        double t;
        if (any.Scan(v.data(), v.data() + v.size(), t)) return true;
      }
      return false;
    };
    while (from < 4 && from + 1 < lines.size() && !hasStamp(lines[from])) ++from;
  }
  if (m_fieldMode) {
    std::vector<std::vector<std::string>> rows;
    size_t width = 0;
    for (size_t i = from; i < lines.size(); ++i) {
      if (isComment(lines[i])) continue;
      rows.push_back(SplitFields(lines[i], hard));
      width = std::max(width, rows.back().size());
    }
    auto column = [&](size_t j) {
      std::vector<std::string_view> values;
      for (const auto& r : rows)
        if (j < r.size() && !IsMissingField(r[j])) values.push_back(r[j]);
      return values;
    };
    for (size_t j = 0; j < width; ++j) {
      std::optional<TTimeColumn> time = TTimeColumn::Detect(column(j), options);
      if (!time) continue;
      // Y: the first column of numbers after the stamps (else before them).
      const char dec = hard.find(',') != std::string::npos ? '.' : m_decimalSeparator;
      std::optional<size_t> y;
      for (size_t k = j + 1; k < width + j && !y; ++k) {
        const size_t c = k % width;
        const std::vector<std::string_view> values = column(c);
        size_t numbers = 0;
        for (std::string_view v : values) {
          double d;
          numbers += ParseNumber(v, dec, d) || (m_autodetect && ParseNumber(v, dec == '.' ? ',' : '.', d));
        }
        if (!values.empty() && numbers * 5 >= values.size() * 4) y = c;
      }
      if (!y) return;
      m_timeX = *time;
      m_timeX->SetCommaSeparates(hard.find(',') != std::string::npos);
      m_headerLines = std::max(m_headerLines, from);
      m_xAt = j;
      m_yAt = *y;
      const bool usual = j == 0 && *y == 1;
      m_report->XColumn = usual ? 0 : j + 1;
      m_report->YColumn = usual ? 0 : *y + 1;
      return;
    }
    return;
  }
  std::vector<std::string_view> data;
  for (size_t i = from; i < lines.size(); ++i)
    if (!isComment(lines[i])) {
      std::string_view l = lines[i];
      l.remove_prefix(std::min(l.size(), l.find_first_not_of(" \t")));
      data.push_back(l);
    }
  m_timeX = TTimeColumn::DetectAtLineStart(data, options);
  if (m_timeX) m_headerLines = std::max(m_headerLines, from);
}

void TCSVDataReader::ScanInput() {
  m_lineIndex = 0;
  m_rowsWithoutPoint = 0;
  m_firstWithoutPoint = 0;
  BuildClasses();
  if (HandlesLines()) {
    TCustomLines lines{*this};
    Scan(lines);
  } else {
    const int setting = Settings().SkipFirstLines;
    const size_t skip = setting > 0 ? static_cast<size_t>(setting) : 0;
    // A comma table's header may hold numbers (a count line): it is skipped, not read.
    TStandardLines lines{*this, m_fieldMode ? skip + m_headerLines : skip, skip + m_headerLines,
                         Settings().OneColumnInc};
    Scan(lines);
  }
}

const char* TCSVDataReader::TakeQuoted(const char* p, const char* end, std::string& text) const {
  const uint8_t* cls = m_class;
  text.clear();
  const char* q = p + 1;
  while (q < end && cls[U(*q)] > kIllegal) {
    if (*q == '"') {
      if (q + 1 < end && q[1] == '"') {
        text += '"';
        q += 2;
        continue;
      }
      ++q;
      // The closing quote must end the value.
      return q == end || cls[U(*q)] <= kSep ? q : nullptr;
    }
    text += *q++;
  }
  return nullptr;
}

// ---- scanner -----------------------------------------------------------------

// The buffer always starts at the beginning of a value (or between values) and
// is handed on only up to its last value-ending byte; the partial value behind
// it moves to the front and the next block is read after it. So every value
// the line rules see lies whole in memory, followed by a byte that ends it.
template <class L>
void TCSVDataReader::Scan(L& lines) {
  Rewind();
  TByteSource& in = Input();
  size_t cap = m_blockSize;
  std::unique_ptr<char[]> buf(new char[cap + 1]);  // + the end-of-input line end
  size_t have = 0;
  bool inLine = false;
  bool dropping = false;
  // Fields and time stamps (which may hold blanks) are read from whole lines.
  const bool wholeLines = m_fieldMode || m_timeX.has_value();
  for (;;) {
    if (have == cap) {
      // One value fills the whole buffer (or, for fields, one line does).
      if (wholeLines && cap < kMaxWholeLine) {
        std::unique_ptr<char[]> bigger(new char[cap * 2 + 1]);
        std::memcpy(bigger.get(), buf.get(), have);
        buf = std::move(bigger);
        cap *= 2;
      } else if (dropping || lines.CanDrop(buf.get(), have)) {
        dropping = true;
        have = 0;
      } else {
        std::unique_ptr<char[]> bigger(new char[cap * 2 + 1]);
        std::memcpy(bigger.get(), buf.get(), have);
        buf = std::move(bigger);
        cap *= 2;
      }
    }
    const size_t got = in.Read(buf.get() + have, cap - have);
    const size_t end = have + got;
    if (got == 0) {
      buf[end] = '\n';  // the last line needs no line end of its own
      ScanChunk(lines, buf.get(), buf.get() + end + 1, inLine, dropping);
      return;
    }
    // Whole lines where the buffer holds a line end, so that a quoted field is
    // never cut; else up to the last byte that ends a value.
    size_t cut = end;
    while (cut > have && m_class[U(buf[cut - 1])] != kEol) --cut;
    if (cut == have) {
      // Fields (with quotes and blanks inside) are read from whole lines up to a
      // generous length; beyond it, and for values between blanks, any value end will do.
      if (wholeLines && cap < kMaxWholeLine) {
        have = end;
        continue;
      }
      cut = end;
      while (cut > 0 && m_class[U(buf[cut - 1])] > kSep) --cut;
    }
    if (cut == 0) {
      have = end;
      continue;
    }
    ScanChunk(lines, buf.get(), buf.get() + cut, inLine, dropping);
    std::memmove(buf.get(), buf.get() + cut, end - cut);
    have = end - cut;
  }
}

// [p, end) ends with a byte of class kSep or below, so the value loops need no
// bounds check.
template <class L>
void TCSVDataReader::ScanChunk(L& lines, const char* p, const char* end, bool& inLine, bool& dropping) {
  const uint8_t* cls = m_class;
  auto startValue = [&]() {
    if (!inLine) {
      inLine = true;
      ++m_lineIndex;
      lines.NewLine();
    }
  };
  if (dropping) {
    while (cls[U(*p)] > kSep) ++p;
    startValue();
    if (lines.Wants()) lines.Invalid();
    dropping = false;
  }
  for (;;) {
    for (;;) {
      if (p == end) return;
      const uint8_t k = cls[U(*p)];
      if (k > kSep) break;
      if (k == kEol) {
        if (inLine) {
          inLine = false;
          lines.EndLine();
        }
      } else if (k == kIllegal) {
        throw ECurvellaError("Err_IllegalChar");
      } else if (k == kHard) {
        startValue();
        lines.Hard();
      }
      ++p;
    }
    startValue();
    if (lines.Wants()) {
      p = lines.Value(p, end);
    } else {
      while (cls[U(*p)] > kSep) ++p;
    }
  }
}

// ---- file reader -------------------------------------------------------------

TCSVFileReader::TCSVFileReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : TCSVDataReader(params, settings) {
  OpenFile();
}

void TCSVFileReader::GetFileFilters(std::vector<std::string>& lines) {
  lines.push_back(Txt("Filter_TXT") + " (*.TXT)|*.TXT|");
  lines.push_back(Txt("Filter_CSV") + " (*.CSV)|*.CSV|");
  lines.push_back(Txt("Filter_DAT") + " (*.DAT)|*.DAT|");
  lines.push_back(Txt("Filter_AllCSV") + " (*.TXT;*.CSV;*.DAT)|*.TXT;*.CSV;*.DAT|");
}

void TCSVFileReader::GetFileExts(std::vector<std::string>& exts) {
  exts.insert(exts.end(), {"txt", "dat", "csv"});
}

}  // namespace curvella

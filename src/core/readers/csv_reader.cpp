// Index:
//   settings            InitValueSeparators, InitFormatSettings, byte classes
//   line rules          the standard two-value rules; the hook for other rules
//   scanner             blocks, carried partial values, the chunk loop
//   file reader         filters and extensions
#include "core/readers/csv_reader.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/texts.h"

namespace curvella {

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

inline char Switched(char sep) { return sep == '.' ? ',' : '.'; }

// Whether a value's first n bytes already rule out a number, whichever
// decimal separator autodetection may end up with.
bool CannotBeNumber(const char* p, size_t n, char decimalSeparator) {
  const char other = Switched(decimalSeparator);
  for (size_t i = 0; i < n; ++i) {
    const char c = p[i];
    const bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' ||
                         c == decimalSeparator || c == other;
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
  if (m_valueSeparators[c]) return kSep;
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
  double inc;

  void NewLine() {
    r.m_lineSkipped = r.m_lineIndex <= skip;
    r.m_lineFailed = r.m_lineSkipped;
    r.m_valueCount = 0;
  }
  bool Wants() const { return !r.m_lineFailed && r.m_valueCount < 2; }
  void Store(double v) { r.m_values[r.m_valueCount++] = v; }

  // Converts the value starting at p and returns its end. The common case is
  // validated and converted where it lies; anything unusual goes to ParseNumber,
  // which has the last word.
  const char* Value(const char* p) {
    const uint8_t* cls = r.m_class;
    const char* q = p;
    if (r.m_fastNumbers) {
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
          Store(neg ? -v : v);
          return q;
        }
      }
    }
    while (cls[U(*q)] > kSep) ++q;
    Slow(std::string_view(p, static_cast<size_t>(q - p)));
    return q;
  }

  void Slow(std::string_view text) {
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
    if (r.m_autodetect) r.SwitchDecimalSeparator();
    r.m_lineFailed = true;
  }
  bool CanDrop(const char* p, size_t n) const { return CannotBeNumber(p, n, r.m_decimalSeparator); }

  void EndLine() {
    if (r.m_lineFailed) return;
    if (r.m_valueCount == 1) {
      r.AddPoint(r.m_nextX, r.m_values[0]);
      r.m_nextX += inc;
    } else {
      r.AddPoint(r.m_values[0], r.m_values[1]);
    }
  }
};

struct TCSVDataReader::TCustomLines {
  TCSVDataReader& r;
  size_t index = 0;
  bool wants = true;

  void NewLine() {
    index = 0;
    wants = true;
  }
  bool Wants() const { return wants; }
  const char* Value(const char* p) {
    const char* q = p;
    while (r.m_class[U(*q)] > kSep) ++q;
    wants = r.LineValue(index++, std::string_view(p, static_cast<size_t>(q - p)));
    return q;
  }
  // A value bigger than the whole buffer that cannot be a number is of no use
  // to any reader: it is passed on as a word that converts to nothing, so
  // memory stays bounded and the values after it keep their places.
  void Invalid() { wants = r.LineValue(index++, std::string_view("?")); }
  bool CanDrop(const char* p, size_t n) const { return CannotBeNumber(p, n, r.m_decimalSeparator); }
  void EndLine() { r.LineEnd(); }
};

void TCSVDataReader::ReadData() {
  m_nextX = Settings().OneColumnFirst;
  InitFormatSettings();
  InitValueSeparators();
  ScanInput();
  CutArrays();
}

void TCSVDataReader::ScanInput() {
  m_lineIndex = 0;
  BuildClasses();
  if (HandlesLines()) {
    TCustomLines lines{*this};
    Scan(lines);
  } else {
    const int skip = Settings().SkipFirstLines;
    TStandardLines lines{*this, skip > 0 ? static_cast<size_t>(skip) : 0, Settings().OneColumnInc};
    Scan(lines);
  }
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
  for (;;) {
    if (have == cap) {
      // One value fills the whole buffer.
      if (dropping || lines.CanDrop(buf.get(), have)) {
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
    size_t cut = end;
    while (cut > have && m_class[U(buf[cut - 1])] > kSep) --cut;
    if (cut == have) {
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
      }
      ++p;
    }
    startValue();
    if (lines.Wants()) {
      p = lines.Value(p);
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

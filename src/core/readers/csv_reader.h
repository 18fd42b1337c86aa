// Delimited text: lines of values split at tabs, blanks and chosen separators, one
// point per line from its first one or two values. Streams large blocks, converts
// values where they lie and never holds a line, so any file reads in bounded memory.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/readers/data_reader.h"
#include "core/readers/delimited_layout.h"
#include "core/time/time_stamp.h"

namespace curvella {

class TCSVDataReader : public TDataReader {
public:
  static constexpr const char* kClassName = "TCSVDataReader";
  explicit TCSVDataReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);

  void ReadData() override;

  // Non-empty lines met so far in the current read.
  size_t LineIndex() const { return m_lineIndex; }
  // The decimal separator in force (autodetection may have switched it).
  char DecimalSeparator() const { return m_decimalSeparator; }

  // What the first lines say, after `skip` lines, with these value separators
  // (blanks and tabs always separate; none given: a comma or semicolon table is looked for).
  // lines: receives the lines looked at.
  TDelimitedLayout LookAtLayout(size_t skip, const std::string& separators, std::vector<std::string>* lines = nullptr);

  static constexpr size_t kDefaultBlockSize = size_t(1) << 20;
  // Tests use tiny blocks to put values across block edges.
  void SetBlockSize(size_t bytes) { m_blockSize = bytes ? bytes : 1; }

protected:
  // Scans the whole input once: bytes 0, LF and CR end lines, 1 to 8 raise
  // Err_IllegalChar, separators (runs count once) end values.
  void ScanInput();

  virtual void InitValueSeparators();
  // Sets m_decimalSeparator and whether a failing value switches it (m_autodetect).
  virtual void InitFormatSettings();

  // A reader with its own line rules returns true and gets every value of every
  // line through LineValue and every non-empty line's end through LineEnd; the
  // others get the standard rules (skip count, at most two values, one-column X).
  virtual bool HandlesLines() const { return false; }
  // index counts from 0 within the line (in a table of hard separators, the
  // field's place: empty fields are skipped, not passed); false when the line's
  // further values are not needed.
  virtual void LineStart() {}
  virtual bool LineValue(size_t index, std::string_view value) { return false; }
  virtual void LineEnd() {}

  // Looks at the first lines (unless the settings say not to): a comma or
  // semicolon table gets its separator, a header is noted. Call after
  // InitValueSeparators and InitFormatSettings.
  void ApplyLayout();
  // The separators in force, as text.
  std::string SeparatorText() const;
  // Whether a separator other than blanks and tabs splits fields (then an
  // empty field is a missing value).
  bool FieldMode() const { return m_fieldMode; }

  std::bitset<256> m_valueSeparators;
  char m_decimalSeparator = '.';
  bool m_autodetect = false;
  double m_nextX = 0;
  size_t m_lineIndex = 0;
  bool m_fieldMode = false;
  // Non-empty lines after the skipped ones that are a header (ApplyLayout).
  size_t m_headerLines = 0;
  // The layout saw one value per line: the one-column rule applies to fields too.
  bool m_oneColumn = true;
  // Fields: the places X and Y are taken from (the first two columns of numbers).
  size_t m_xAt = 0;
  size_t m_yAt = 1;
  // X is a column of time stamps (ApplyLayout found one): values are seconds since 1970 UTC.
  std::optional<TTimeColumn> m_timeX;

private:
  struct TStandardLines;
  struct TCustomLines;
  template <class L>
  void Scan(L& lines);
  template <class L>
  void ScanChunk(L& lines, const char* p, const char* end, bool& inLine, bool& dropping);

  // Byte classes for the scanner; everything up to kSep ends a value. kHard is
  // a separator that ends a field (',' or ';'), kSep a blank or tab.
  enum : uint8_t { kEol, kIllegal, kHard, kSep, kDigit, kSign, kExp, kDec, kOther };
  // Fields: a value opened by a quote at p runs to its closing quote, over blanks
  // and separators; text gets its content ("" is one quote). Null when the quote
  // is not closed on the line or text follows it: the value is then read as written.
  const char* TakeQuoted(const char* p, const char* end, std::string& text) const;
  void BuildClasses();
  // ApplyLayout's look for a column of time stamps: the first column whose
  // values are stamps becomes X, the next column of numbers Y.
  void DetectTimeX(const TDelimitedLayout& layout, const std::vector<std::string>& lines);
  void SwitchDecimalSeparator();
  uint8_t BaseClass(unsigned char c) const;

  uint8_t m_class[256];
  // The in-place scanner agrees with ParseNumber only for a separator that is not
  // a digit, a sign or an exponent letter; other separators take the slow road.
  bool m_fastNumbers = true;
  size_t m_blockSize = kDefaultBlockSize;

  // Standard line state.
  bool m_lineSkipped = false;
  bool m_lineFailed = false;
  bool m_lineComment = false;
  int m_valueCount = 0;
  double m_values[2] = {0, 0};
  // Field mode: the field being read, and which of the first two hold a number.
  size_t m_field = 0;
  bool m_hasToken = false;
  bool m_have[2] = {false, false};
  std::string m_fieldText;
  // Rows that gave no point, and the non-empty line index of the first.
  size_t m_rowsWithoutPoint = 0;
  size_t m_firstWithoutPoint = 0;
};

class TCSVFileReader : public TCSVDataReader {
public:
  static constexpr const char* kClassName = "TCSVFileReader";
  explicit TCSVFileReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);
  static void GetFileFilters(std::vector<std::string>& lines);
  static void GetFileExts(std::vector<std::string>& exts);
};

}  // namespace curvella

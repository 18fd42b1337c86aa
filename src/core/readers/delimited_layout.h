// What the first lines of a delimited text say about the rest: whether it is a
// comma or semicolon table (where an empty field is a missing value) or a text of
// values between blanks, which leading lines are a header and what its columns
// are called. Readers look before they read, so "1871,1120" under a header
// "year","flow" is two values, not one number with a decimal comma.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/readers/reader_settings.h"

namespace curvella {

struct TDelimitedLayout {
  // ',' or ';' when the text is a table of that separator (the settings gave none);
  // 0 when values stand between blanks, or the settings chose the separators.
  char Separator = 0;
  // Non-empty lines, after the skipped ones, that name the columns or say
  // something else than numbers.
  size_t HeaderLines = 0;
  // The last header line's fields, unquoted and trimmed.
  std::vector<std::string> Names;
  // Fields of the usual data line.
  size_t Columns = 0;
  // The values hold decimal commas and no decimal points (never in a comma table).
  bool DecimalComma = false;
  // 0-based places of the columns whose data lines hold numbers (words, dates
  // or names elsewhere); missing values count for neither.
  std::vector<size_t> NumberColumns;
};

// How many first lines are looked at.
inline constexpr size_t kLayoutSampleLines = 64;

// A field that stands for no value: empty, NA, NaN, nan, null, "-" or "?".
bool IsMissingField(std::string_view field);
// The text of a field between double quotes (a doubled quote inside is one
// quote); other fields come back trimmed of blanks.
std::string UnquoteField(std::string_view field);

// Splits one line into fields: with hard separators (non-blank characters such as
// ',' or ';') at each of them, blanks around a field trimmed, quotes respected;
// without them at runs of blanks and tabs. Names in a header split this way.
std::vector<std::string> SplitFields(std::string_view line, std::string_view hardSeparators);
// The values of one line by place, as the reader sees them: blanks separate
// values too (a run counts once), a hard separator ends a place, so two in a
// row leave an empty place; a quoted value may hold blanks and separators.
std::vector<std::string> SplitValues(std::string_view line, std::string_view hardSeparators);

// lines: the first non-empty lines after the skipped ones (at most
// kLayoutSampleLines), CR and LF removed. fileName: for the ".csv" hint.
TDelimitedLayout DetectLayout(const std::vector<std::string>& lines, const std::string& fileName,
                              const TReaderSettings& settings);

// The separators the user set that are not blanks (they make fields).
std::string HardSeparators(std::string_view valueSeparators);

}  // namespace curvella

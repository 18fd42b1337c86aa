// Text forms of settings values shared by the settings store and its users:
// integers with hexadecimal prefixes, ";"-separated parts and comma text (string
// lists in one value).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curvella {

// Blanks around the text are ignored. Decimal with optional sign, or up to 16
// hexadecimal digits after "$", or after "0x"/"0X" when the text has at least 3
// characters ("$FFFFFFFFFFFFFFFF" is -1). Anything else does not convert.
bool ParseSettingsInteger(std::string_view text, long long& out);
// The same, limited to the range of int.
bool ParseSettingsInt(std::string_view text, int& out);

// The pieces between ";" ("1;2;" gives "1", "2", ""); an empty text gives none.
std::vector<std::string_view> SplitParts(std::string_view text);

// Items joined by ",". An item is put in double quotes, with inner quotes
// doubled, when it is empty or contains a comma, a quote, a blank or a control
// character, so ParseCommaText gives the same list back. An empty list is "".
std::string FormatCommaText(const std::vector<std::string>& items);
// Blanks around unquoted items are dropped; a quoted item may hold anything; a
// trailing comma adds an empty item; a blank text is an empty list.
std::vector<std::string> ParseCommaText(std::string_view text);

}  // namespace curvella

// The text table: every text the program shows is looked up by a constant name
// in the active language, with the built-in English text as the fallback.
// Also the two formatters ("%s/%d/%g" and "{0}") that every message goes through.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace curvella {

// One argument of a formatted text. Integers, reals and strings are kept apart
// so that a wrong placeholder can be rendered sensibly instead of misread.
class TFmtArg {
public:
  TFmtArg(const char* s) : m_value(std::string(s ? s : "")) {}
  TFmtArg(std::string s) : m_value(std::move(s)) {}
  TFmtArg(std::string_view s) : m_value(std::string(s)) {}
  TFmtArg(int v) : m_value(static_cast<std::int64_t>(v)) {}
  TFmtArg(long v) : m_value(static_cast<std::int64_t>(v)) {}
  TFmtArg(long long v) : m_value(static_cast<std::int64_t>(v)) {}
  TFmtArg(unsigned v) : m_value(static_cast<std::int64_t>(v)) {}
  TFmtArg(unsigned long v) : m_value(static_cast<std::int64_t>(v)) {}
  TFmtArg(unsigned long long v) : m_value(static_cast<std::int64_t>(v)) {}
  TFmtArg(double v) : m_value(v) {}
  TFmtArg(long double v) : m_value(static_cast<double>(v)) {}

  const std::variant<std::string, std::int64_t, double>& Value() const { return m_value; }
  std::string AsText() const;

private:
  std::variant<std::string, std::int64_t, double> m_value;
};

using TFmtArgs = std::vector<TFmtArg>;

// Text of a constant in the active language. An unknown name is a program
// error: std::logic_error naming the constant. The reference stays valid until
// the active language changes; keep a copy for longer.
const std::string& Txt(std::string_view name);
bool TxtExists(std::string_view name);

// Format string with placeholders %[index:][-][width][.precision]type, type one of
// s d u x f e n g (either case), and "%%" for a percent sign. "%1:s" takes
// argument 1 and the next plain placeholder continues after it, so a translation
// may reorder the arguments. Never undefined: a placeholder with no argument left,
// an index out of range or an unknown type stays as written; an argument of another
// kind is converted (a string for %d is shown as it is, a real for %d is rounded).
// Reals are written with "." and up to 15 significant digits for %g.
std::string FormatText(std::string_view format, const TFmtArgs& args);
inline std::string TxtFmt(std::string_view name, const TFmtArgs& args) { return FormatText(Txt(name), args); }

// "{0}", "{1}" ... numbered from 0; a placeholder without a matching argument
// stays as written, as does anything else in braces.
std::string FormatNumbered(std::string_view text, const std::vector<std::string>& args);

// Text of "ActnCtgr_" + category.
std::string CategoryText(std::string_view category);

// All built-in constant names, in table order.
const std::vector<std::string_view>& TextConstantNames();
// The English (built-in) text of a constant, whatever language is active;
// std::logic_error for an unknown name.
const std::string& EnglishText(std::string_view name);
// The same, or null for an unknown name.
const std::string* FindEnglishText(std::string_view name);

}  // namespace curvella

/*
 * Implements the text helpers that the console commands share: padded help lines, ASCII comparison
 * and case conversion without regard to case, splitting a line into words, and converting
 * arguments to numbers. HelpLines builds a class's entries for the command list from its Name and
 * Description. SplitWords produces the TCmdArgs that each Execute receives. ArgToInt and
 * ArgToFloat throw ECurvellaError on malformed text instead of returning a status.
 */
#include "core/console/console_cmd.h"

#include "core/base/error.h"
#include "core/base/number_text.h"

namespace curvella {

namespace {
// Only the ASCII letters A to Z change; every other byte, including bytes above 127, passes
// through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string HelpLine(std::string_view name, std::string_view description) {
  std::string line(name);
  // A name of 16 or more characters gets no padding, so its description follows it with no blank
  // between.
  if (line.size() < kHelpNameWidth) line.append(kHelpNameWidth - line.size(), ' ');
  std::string text(description);
  if (!text.empty()) text[0] = Upper(text[0]);
  // An empty description becomes "." alone, so even a bare name ends with a period.
  if (text.empty() || text.back() != '.') text += '.';
  return line + text;
}

std::vector<std::string> HelpLines(const TConsoleCmd& cmd) {
  const std::string name = cmd.Name();
  const std::string description = cmd.Description();
  // A named class gives exactly one line. An unnamed class has its Description cut at each '\0',
  // and empty pieces are dropped: "a\0\0b\0" yields "a" and "b".
  if (!name.empty()) return {HelpLine(name, description)};
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= bound lets the piece after the last '\0' be read; the break ends the loop once no
  // separator is left.
  while (start <= description.size()) {
    const size_t end = description.find('\0', start);
    const std::string piece = description.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty()) lines.push_back(piece);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  // Only the head of text that is as long as the prefix is compared, so an empty prefix always
  // matches.
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

TCmdArgs SplitWords(std::string_view line, bool quoted, bool* openQuote) {
  TCmdArgs words;
  std::string word;
  bool inWord = false;
  char quote = 0;  // the quote whose run is open
  for (char c : line) {
    // A single quote groups only where a word or a key's value starts
    // (y='$3 * 1e3'), so an apostrophe inside a word stays a letter.
    const bool opens = quoted && !quote &&
                       (c == '"' || (c == '\'' && (!inWord || (!word.empty() && word.back() == '=' &&
                                                               word.find('=') == word.size() - 1))));
    // After '=', a single quote opens only when that '=' is the word's first and last one so far.
    // In y='a b' it opens; in a=b='c' the quote stays a letter.
    if (opens) {
      quote = c;
      inWord = true;  // "" is an empty word of its own
    } else if (quote && c == quote) {
      // The closing quote is dropped and the word goes on: ab"c d"e becomes the single word "abc
      // de".
      quote = 0;
    } else if (c == ' ' && !quote) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // A quote still open at the end keeps its text as the last word.
  if (inWord) words.push_back(std::move(word));
  if (openQuote) *openQuote = quote != 0;
  return words;
}

long long ArgToInt(const std::string& text) {
  long long v = 0;
  if (!ParseInt64(text, v)) throw ECurvellaError::Plain("'" + text + "' is not a valid integer value");
  return v;
}

double ArgToFloat(const std::string& text) {
  double v = 0;
  const TNumberText kind = ParseNumberText(text, '.', v);
  if (kind == TNumberText::TooLarge) throw ECurvellaError("Err_NumberTooLarge", {text});
  // TooLarge gets its own message key. Otherwise the text must parse as a number and have no
  // surrounding blanks, so " 1.5" is refused.
  if (kind != TNumberText::Number || TrimBlanks(text).size() != text.size())
    throw ECurvellaError::Plain("'" + text + "' is not a valid floating point value");
  return v;
}

}  // namespace curvella

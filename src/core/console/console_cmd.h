// The console's command classes. Each class recognises its keyword (or, with
// an empty Name, several keywords) in a line of words and runs it against the
// program through the console; commands keep no state of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curvella {

class TConsole;

// What Execute answers: the line was not this command's, it ran, or it was
// refused with a message already written.
enum class TCmdResult : int { NotMine = 0, Done = 1, Refused = 2 };

// The words of a command line; the first is the keyword.
using TCmdArgs = std::vector<std::string>;

class TConsoleCmd {
public:
  virtual ~TConsoleCmd() = default;

  // The keyword; empty for a class that recognises its keywords itself.
  virtual std::string Name() const { return {}; }
  // One line; a class with several keywords returns its help lines, already
  // formatted (HelpLine), separated by '\0'.
  virtual std::string Description() const { return {}; }
  virtual std::string Help() const { return {}; }
  virtual TCmdResult Execute(TConsole& console, const TCmdArgs& args) = 0;
};

// ---- text helpers shared by the commands -----------------------------------

inline constexpr size_t kHelpNameWidth = 16;

// The name padded with blanks to 16 characters, then the description with its
// first letter in upper case and a final "." when it has none.
std::string HelpLine(std::string_view name, std::string_view description);
// The help lines a class contributes to the command list.
std::vector<std::string> HelpLines(const TConsoleCmd& cmd);

// ASCII comparison without regard to letter case.
bool SameText(std::string_view a, std::string_view b);
bool StartsWithText(std::string_view text, std::string_view prefix);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Words at blanks (runs of blanks make no empty words). With quoted, a double
// quote starts or ends a run in which blanks do not split; so does a single
// quote at the start of a word or of a key's value (y='$3 * 2'); the quotes go.
// openQuote, when given, tells whether a quote was left open at the end.
TCmdArgs SplitWords(std::string_view line, bool quoted = false, bool* openQuote = nullptr);

// Conversions for arguments; a malformed text raises ECurvellaError with the
// conversion message ("'abc' is not a valid integer value"). Reals use ".".
long long ArgToInt(const std::string& text);
double ArgToFloat(const std::string& text);

}  // namespace curvella

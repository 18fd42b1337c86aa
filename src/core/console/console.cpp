/*
 * Dispatches typed lines to a list of commands. Submit trims a line, optionally echoes it and adds
 * it to the history; ExecuteLine splits it into words and offers them to each command in
 * registration order. A command with an empty name sees every line, while a named one sees only
 * lines whose first word matches it regardless of case. A NotMine answer passes the line on, and
 * an exception becomes error text with the Failed outcome. All output goes through IConsoleContext
 * line by line, with CR LF, CR or LF each ending a line.
 */
#include "core/console/console.h"

#include <algorithm>
#include <exception>

#include "core/base/number_text.h"

namespace curvella {

namespace {

template <class F>
void ForEachLine(std::string_view text, F&& f) {
  // CR LF counts as one break. f is always called once more at the end, so "a\n" yields "a" and
  // "", and empty text yields a single empty line.
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    f(std::string(text.substr(start, i - start)));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  f(std::string(text.substr(start)));
}

// Orders the lines regardless of case; the stable sort keeps registration order among lines that
// compare equal.
bool LessText(const std::string& a, const std::string& b) {
  return LowerCase(a) < LowerCase(b);
}

}  // namespace

TConsole::TConsole(IConsoleContext& context, TConsoleOptions options) : m_context(context), m_options(options) {}

TConsole::~TConsole() = default;

void TConsole::Register(std::unique_ptr<TConsoleCmd> cmd) {
  // A null command is ignored, and duplicate names are kept; dispatch and FindByName reach the
  // earlier one first.
  if (cmd) m_commands.push_back(std::move(cmd));
}

// The first command with the same name is swapped in place, keeping its position. A nameless
// command never replaces anything and is appended.
void TConsole::Replace(std::unique_ptr<TConsoleCmd> cmd) {
  if (!cmd) return;
  const std::string name = cmd->Name();
  for (auto& slot : m_commands) {
    if (!name.empty() && SameText(slot->Name(), name)) {
      slot = std::move(cmd);
      return;
    }
  }
  m_commands.push_back(std::move(cmd));
}

const TConsoleCmd* TConsole::FindByName(std::string_view name) const {
  for (const auto& cmd : m_commands) {
    const std::string n = cmd->Name();
    if (!n.empty() && SameText(n, name)) return cmd.get();
  }
  return nullptr;
}

std::vector<std::string> TConsole::CommandList() const {
  std::vector<std::string> lines;
  for (const auto& cmd : m_commands)
    for (auto& line : HelpLines(*cmd)) lines.push_back(std::move(line));
  std::stable_sort(lines.begin(), lines.end(), LessText);
  return lines;
}

void TConsole::Write(std::string_view text) {
  ForEachLine(text, [this](const std::string& line) { m_context.WriteLine(line); });
}

void TConsole::WriteError(std::string_view text) { m_context.WriteErrorText(text); }

void IConsoleContext::WriteErrorText(std::string_view text) {
  ForEachLine(text, [this](const std::string& line) { WriteErrorLine(line); });
}

TCmdResult TConsole::Refuse(std::string_view message) {
  WriteError(message);
  return TCmdResult::Refused;
}

TLineOutcome TConsole::ExecuteLine(std::string_view line) {
  bool openQuote = false;
  const TCmdArgs words = SplitWords(line, m_options.QuotedWords, &openQuote);
  if (words.empty()) return TLineOutcome::Empty;
  // The rest of the line in one word would reach the command as its text.
  if (openQuote) {
    WriteError("A quote is not closed.");
    if (m_options.BlankLineAfterCommand) m_context.WriteLine("");
    return TLineOutcome::Refused;
  }
  // Nameless commands answer NotMine for lines that are not theirs, so the search goes on past
  // them.
  for (const auto& cmd : m_commands) {
    const std::string name = cmd->Name();
    if (!name.empty() && !SameText(name, words[0])) continue;
    TCmdResult result;
    try {
      result = cmd->Execute(*this, words);
    } catch (const std::exception& e) {
      // A thrown error ends the line at once, and no blank line follows it.
      WriteError(e.what());
      return TLineOutcome::Failed;
    }
    if (result == TCmdResult::NotMine) continue;
    if (m_options.BlankLineAfterCommand) m_context.WriteLine("");
    // Any result other than Done or NotMine counts as Refused.
    return result == TCmdResult::Done ? TLineOutcome::Done : TLineOutcome::Refused;
  }
  WriteError("Unknown command or function: " + words[0]);
  if (m_options.BlankLineAfterCommand) m_context.WriteLine("");
  return TLineOutcome::Unknown;
}

TLineOutcome TConsole::Submit(std::string_view line) {
  // The trimmed text is what gets echoed, stored and executed; blank lines reach neither the
  // history nor the commands.
  const std::string text(TrimBlanks(line));
  if (m_options.EchoInput) m_context.WriteLine(text);
  if (text.empty()) return TLineOutcome::Empty;
  m_history.Add(text);
  return ExecuteLine(text);
}

}  // namespace curvella

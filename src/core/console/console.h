// The console engine: the ordered list of command classes, the way a line is
// split and handed to them, the history and the last result. The console
// window and curvella-cli each own one and give it their IConsoleContext.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/console/console_cmd.h"
#include "core/console/console_context.h"
#include "core/console/console_history.h"
#include "core/console/console_result.h"

namespace curvella {

class TPropSaver;

struct TConsoleOptions {
  // Submit writes the entered line to the output first (the window does).
  bool EchoInput = true;
  // An empty line follows each executed or refused command.
  bool BlankLineAfterCommand = true;
  // Double quotes group words ("formula "Y = X"" is two words).
  bool QuotedWords = false;
};

// How a line ended, for callers that count failures (curvella-cli).
enum class TLineOutcome { Empty, Done, Refused, Failed, Unknown };

class TConsole {
public:
  explicit TConsole(IConsoleContext& context, TConsoleOptions options = {});
  ~TConsole();
  TConsole(const TConsole&) = delete;
  TConsole& operator=(const TConsole&) = delete;

  IConsoleContext& Context() { return m_context; }
  const TConsoleOptions& Options() const { return m_options; }

  // Classes are tried in registration order.
  void Register(std::unique_ptr<TConsoleCmd> cmd);
  // Puts cmd in the place of the class with the same Name (a program's own
  // form of a standard command); appends it when no class has that Name.
  void Replace(std::unique_ptr<TConsoleCmd> cmd);
  const std::vector<std::unique_ptr<TConsoleCmd>>& Commands() const { return m_commands; }
  // The class whose Name equals name without regard to case; null for none.
  const TConsoleCmd* FindByName(std::string_view name) const;
  // Every class's help lines, sorted without regard to case.
  std::vector<std::string> CommandList() const;

  TConsoleHistory& History() { return m_history; }

  TConsoleResult* LastResult() const { return m_lastResult.get(); }
  void SetLastResult(std::unique_ptr<TConsoleResult> result) { m_lastResult = std::move(result); }

  // Output; line breaks (CR LF, CR or LF) split a text into several lines.
  void Write(std::string_view text);
  void WriteError(std::string_view text);
  // Writes the message as an error line and answers Refused.
  TCmdResult Refuse(std::string_view message);

  // Runs one line: its words go to the classes in order until one executes
  // it. An error is written as a line; an unknown keyword is reported.
  TLineOutcome ExecuteLine(std::string_view line);
  // Enter in the command line: trims, echoes, adds to the history, executes.
  TLineOutcome Submit(std::string_view line);

  // Section CONSOLE: the history and its limit (the window adds its place).
  void ReadSettings(const TPropSaver& settings) { m_history.ReadSettings(settings); }
  void WriteSettings(TPropSaver& settings) const { m_history.WriteSettings(settings); }

private:
  IConsoleContext& m_context;
  TConsoleOptions m_options;
  std::vector<std::unique_ptr<TConsoleCmd>> m_commands;
  TConsoleHistory m_history;
  std::unique_ptr<TConsoleResult> m_lastResult;
};

// The console commands in the order the console tries them: help, ver,
// clh/cls/hist/where, overlap, add, exec, sort, setPoint, plot, min/max,
// marks, regularity, adev, then the chart commands (chart_cmds.h).
void RegisterStandardCommands(TConsole& console);

}  // namespace curvella

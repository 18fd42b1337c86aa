// One opening of a formatting dialog as the undo history sees it: the first
// change makes the format command (the copy of the element before the
// dialog), Cancel puts that copy back, a confirmed close records it. However
// often Preview is pressed, one opening gives at most one undo step.
#pragma once

#include <functional>
#include <memory>

#include "core/undo/chart_commands.h"

namespace curvella {

class TFormatSession {
public:
  using TMakeCommand = std::function<std::unique_ptr<TChartFormatCommand>()>;

  // history may be null: then nothing is recorded and no copy is kept.
  TFormatSession(TKavHistory* history, TMakeCommand make) : m_history(history), m_make(std::move(make)) {}
  ~TFormatSession() = default;
  TFormatSession(const TFormatSession&) = delete;
  TFormatSession& operator=(const TFormatSession&) = delete;

  // Takes the copy now, if not taken yet: before anything else writes into
  // the element (a sub-dialog such as the gradient's), so Cancel and Undo
  // cover that too.
  void EnsureCommand();
  bool HasCommand() const { return m_command != nullptr; }

  // write puts the dialog's controls into the live element.
  void Preview(const std::function<void()>& write);
  // As Preview when a history exists, else only writes.
  void Ok(const std::function<void()>& write);
  // Restores the element from the copy when one was taken.
  void Cancel();
  // Confirmed: the command goes to the history, unless the element is as it
  // was (OK with nothing changed); otherwise it is dropped.
  void Close(bool confirmed);

private:
  TKavHistory* m_history;
  TMakeCommand m_make;
  std::unique_ptr<TChartFormatCommand> m_command;
};

}  // namespace curvella

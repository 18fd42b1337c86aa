#include "core/undo/history.h"

namespace curvella {

// Newest first, here and in the history: a later step may hold a graph that
// lives in a diagram an earlier step owns.
TKavCommandGroup::~TKavCommandGroup() {
  while (!m_commands.empty()) m_commands.pop_back();
}

void TKavCommandGroup::Undo() {
  for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) (*it)->Undo();
}

void TKavCommandGroup::Redo() {
  for (auto& c : m_commands) c->Redo();
}

void TKavHistory::Append(std::unique_ptr<TKavUndoCommand> command) {
  if (!command || !Enabled) return;
  if (m_group) {
    m_group->Add(std::move(command));
    return;
  }
  // A new command discards the redo tail, newest first.
  while (static_cast<int>(m_commands.size()) > m_position + 1) m_commands.pop_back();
  m_commands.push_back(std::move(command));
  if (static_cast<int>(m_commands.size()) >= m_limit) m_commands.erase(m_commands.begin());
  else ++m_position;
  StateChanged();
  Changed();
}

void TKavHistory::Undo() {
  if (m_position < 0) return;
  TKavUndoCommand& command = *m_commands[m_position];
  command.Undo();  // throws through with the position unchanged
  --m_position;
  if (OnUndone) OnUndone(*this, command);
  StateChanged();
  Changed();
}

void TKavHistory::Redo() {
  if (m_position + 1 >= static_cast<int>(m_commands.size())) return;
  TKavUndoCommand& command = *m_commands[m_position + 1];
  command.Redo();
  ++m_position;
  if (OnRedone) OnRedone(*this, command);
  StateChanged();
  Changed();
}

void TKavHistory::Clear() {
  // Moved out first so that commands released during the clear see an empty history.
  auto commands = std::move(m_commands);
  m_commands.clear();
  m_position = -1;
  while (!commands.empty()) commands.pop_back();
  if (OnChanged) OnChanged(*this, nullptr, nullptr);
}

void TKavHistory::BeginGroup(std::string title) {
  if (!Enabled) return;
  m_group = std::make_unique<TKavCommandGroup>(std::move(title));
}

void TKavHistory::EndGroup() {
  if (!m_group) return;
  std::unique_ptr<TKavUndoCommand> group = std::move(m_group);
  Append(std::move(group));
}

TKavUndoCommand* TKavHistory::UndoCommand() const {
  return m_position >= 0 ? m_commands[m_position].get() : nullptr;
}

TKavUndoCommand* TKavHistory::RedoCommand() const {
  return m_position + 1 < static_cast<int>(m_commands.size()) ? m_commands[m_position + 1].get() : nullptr;
}

void TKavHistory::Changed() {
  if (OnChanged) OnChanged(*this, UndoCommand(), RedoCommand());
}

TUndoGroupScope::TUndoGroupScope(TKavHistory* history, bool open, const std::string& title)
    : m_history(open ? history : nullptr) {
  if (m_history) m_history->BeginGroup(title);
}

TUndoGroupScope::~TUndoGroupScope() {
  if (m_history && m_history->IsGrouping()) m_history->EndGroup();
}

}  // namespace curvella

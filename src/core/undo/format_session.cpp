/*
 * Makes the format command lazily at the first write; Cancel undoes and drops it, and Close
 * records it when confirmed and the element changed.
 */
#include "core/undo/format_session.h"

namespace curvella {

void TFormatSession::EnsureCommand() {
  if (!m_command && m_make) m_command = m_make();
}

void TFormatSession::Preview(const std::function<void()>& write) {
  EnsureCommand();
  write();
}

void TFormatSession::Ok(const std::function<void()>& write) {
  // Without a history no copy is taken.
  if (m_history) Preview(write);
  else write();
}

void TFormatSession::Cancel() {
  if (m_command) {
    m_command->Undo();
    m_command.reset();
  }
}

void TFormatSession::Close(bool confirmed) {
  if (confirmed && m_command && m_history && m_command->Changes()) m_history->Append(std::move(m_command));
  m_command.reset();
}

}  // namespace curvella

/*
 * Keeps the entered lines, oldest first, with a browsing position that Add moves past the newest
 * entry. Up steps toward older entries and stops at the oldest. Down steps toward newer entries
 * and stops at the newest. The limit trims only when the history is read from the settings; Add
 * never drops entries.
 */
#include "core/console/console_history.h"

#include "core/console/console_cmd.h"
#include "core/settings/prop_saver.h"
#include "core/settings/settings_sections.h"

namespace curvella {

void TConsoleHistory::Add(const std::string& line) {
  // "CLS" right after "cls" adds nothing.
  if (m_items.empty() || !SameText(m_items.back(), line)) m_items.push_back(line);
  m_position = m_items.size();
}

std::optional<std::string> TConsoleHistory::Up() {
  if (m_position == 0 || m_items.empty()) return std::nullopt;
  if (m_position > m_items.size()) m_position = m_items.size();
  return m_items[--m_position];
}

std::optional<std::string> TConsoleHistory::Down() {
  // From past the newest entry, Down answers nothing, because position+1 already exceeds the last
  // index.
  if (m_items.empty() || m_position + 1 >= m_items.size()) return std::nullopt;
  return m_items[++m_position];
}

void TConsoleHistory::Clear() {
  m_items.clear();
  m_position = 0;
}

void TConsoleHistory::ReadSettings(const TPropSaver& settings) {
  m_limit = static_cast<int>(settings.ReadInteger(kSectionConsole, "HistoryLimit", kDefaultLimit));
  m_items = settings.ReadStrings(kSectionConsole, "History", {});
  // A zero or negative limit keeps no entries; with limit 32 and 40 stored lines, the oldest 8 go.
  const size_t keep = m_limit > 0 ? static_cast<size_t>(m_limit) : 0;
  if (m_items.size() > keep) m_items.erase(m_items.begin(), m_items.end() - static_cast<long>(keep));
  m_position = m_items.size();
}

void TConsoleHistory::WriteSettings(TPropSaver& settings) const {
  settings.WriteStrings(kSectionConsole, "History", m_items);
}

}  // namespace curvella

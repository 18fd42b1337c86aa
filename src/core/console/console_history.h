// The console's command history: the lines entered, oldest first, a position
// for the Up and Down keys, and the limit applied when the history is read
// back from the settings file (section CONSOLE).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace curvella {

class TPropSaver;

class TConsoleHistory {
public:
  static constexpr int kDefaultLimit = 32;

  const std::vector<std::string>& Items() const { return m_items; }
  size_t Count() const { return m_items.size(); }
  // An index into the items; Count() when past the newest entry.
  size_t Position() const { return m_position; }
  int Limit() const { return m_limit; }
  void SetLimit(int limit) { m_limit = limit; }

  // Appends the line unless it equals the newest entry without regard to
  // letter case; either way the position moves past the newest entry.
  void Add(const std::string& line);
  // The entry the position moved to, or nothing when it could not move.
  std::optional<std::string> Up();
  std::optional<std::string> Down();
  void Clear();

  // Reads HistoryLimit and History, keeps the newest Limit() entries and puts
  // the position past the newest. Writes History only.
  void ReadSettings(const TPropSaver& settings);
  void WriteSettings(TPropSaver& settings) const;

private:
  std::vector<std::string> m_items;
  size_t m_position = 0;
  int m_limit = kDefaultLimit;
};

}  // namespace curvella

// The key=value words of a command line: keys without regard to letter
// case, values converted with the console's messages.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "core/console/console_cmd.h"

namespace curvella {

// The key=value words of a command from position `from` on; keys ignore
// letter case. A word without "=" or with an unknown key raises an error
// that names the known keys.
class TKeyValues {
public:
  TKeyValues(const TCmdArgs& args, size_t from, std::initializer_list<const char*> known, const std::string& what);

  bool Has(const std::string& key) const { return m_values.count(key) > 0; }
  std::optional<std::string> Text(const std::string& key) const;
  std::optional<double> Float(const std::string& key) const;
  std::optional<long long> Int(const std::string& key) const;
  std::optional<bool> Flag(const std::string& key) const;
  // The value as the index of one of the names (or the index itself as a number).
  std::optional<int> Choice(const std::string& key, std::initializer_list<const char*> names) const;

private:
  std::map<std::string, std::string> m_values;  // lower-case key -> value
};

}  // namespace curvella

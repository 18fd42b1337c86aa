// curvella-cli's batch commands: project and selection handling, values and
// searches, operations with their parameters as key=value words, and adding
// graphs from formulas and random samples. They join the console commands.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "core/console/console_cmd.h"

namespace curvella {

class TConsole;
class TCliContext;

void RegisterBatchCommands(TConsole& console, TCliContext& cli);

// A batch command: keyword, one-line description and usage help.
class TBatchCmd : public TConsoleCmd {
public:
  TBatchCmd(TCliContext& cli, std::string name, std::string description, std::string usage)
      : m_cli(cli), m_name(std::move(name)), m_description(std::move(description)), m_usage(std::move(usage)) {}
  std::string Name() const override { return m_name; }
  std::string Description() const override { return m_description; }
  std::string Help() const override { return m_description + ".\r\n\r\nUsing:\r\n" + m_usage; }

protected:
  TCliContext& m_cli;

private:
  std::string m_name, m_description, m_usage;
};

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

// curvella-cli's batch commands: project and selection handling, values and
// searches, operations with their parameters as key=value words, and adding
// graphs from formulas and random samples. They join the console commands.
#pragma once

#include <string>

#include "core/console/console_cmd.h"
#include "core/console/key_values.h"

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

}  // namespace curvella

/*
 * Registers every batch command of curvella-cli on one console by calling each command group's
 * registration function in turn: the project commands, then the calculation commands, then the
 * script commands.
 */
#include <memory>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/console/console.h"

namespace curvella {

void RegisterProjectBatchCommands(TConsole& console, TCliContext& cli);
void RegisterCalcBatchCommands(TConsole& console, TCliContext& cli);
void RegisterScriptBatchCommands(TConsole& console, TCliContext& cli);

void RegisterBatchCommands(TConsole& console, TCliContext& cli) {
  RegisterProjectBatchCommands(console, cli);
  RegisterCalcBatchCommands(console, cli);
  RegisterScriptBatchCommands(console, cli);
}

}  // namespace curvella

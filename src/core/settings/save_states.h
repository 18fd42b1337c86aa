// The save-state registry: dialogs and tool windows that remember values during a
// run register a procedure here, and the application runs them all, in order, on
// the settings store it writes at exit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace curvella {

class TPropSaver;

using TSaveStateProc = std::function<void(TPropSaver&)>;
using TSaveStateFunc = void (*)(TPropSaver&);

class TSaveStateProcedures {
public:
  // Registering what is already registered does nothing and returns false.
  // A procedure is known by its id, or a plain function by its address.
  bool RegisterSaveStateProcedure(std::string id, TSaveStateProc proc);
  bool RegisterSaveStateProcedure(TSaveStateFunc proc);

  bool IsRegistered(std::string_view id) const;
  bool IsRegistered(TSaveStateFunc proc) const;
  std::size_t Count() const { return m_entries.size(); }

  // In registration order; a procedure registered while running still runs.
  void RunAll(TPropSaver& saver) const;

private:
  struct TEntry {
    std::string id;
    TSaveStateFunc func;
    TSaveStateProc proc;
  };
  std::vector<TEntry> m_entries;
};

}  // namespace curvella

/*
 * Keeps an ordered list of save-state procedures, each known either by a non-empty id or, for a
 * plain function, by its address. Registration appends and refuses duplicates, and RunAll calls
 * every entry in list order on one TPropSaver.
 */
#include "core/settings/save_states.h"

#include <stdexcept>

namespace curvella {

bool TSaveStateProcedures::RegisterSaveStateProcedure(std::string id, TSaveStateProc proc) {
  if (id.empty() || !proc) throw std::invalid_argument("A save-state procedure needs an id and a body.");
  if (IsRegistered(id)) return false;
  m_entries.push_back(TEntry{std::move(id), nullptr, std::move(proc)});
  return true;
}

bool TSaveStateProcedures::RegisterSaveStateProcedure(TSaveStateFunc proc) {
  if (!proc) throw std::invalid_argument("A save-state procedure needs a body.");
  if (IsRegistered(proc)) return false;
  // The id stays empty so IsRegistered(id) skips this entry, just as entries registered by id keep
  // func null for the address lookup.
  m_entries.push_back(TEntry{std::string(), proc, proc});
  return true;
}

bool TSaveStateProcedures::IsRegistered(std::string_view id) const {
  for (const auto& e : m_entries)
    if (!e.id.empty() && e.id == id) return true;
  return false;
}

bool TSaveStateProcedures::IsRegistered(TSaveStateFunc proc) const {
  for (const auto& e : m_entries)
    if (e.func == proc) return true;
  return false;
}

void TSaveStateProcedures::RunAll(TPropSaver& saver) const {
  // By index: a procedure may register another one, which moves the entries.
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    // A copy, not a reference: the call may append to m_entries and reallocate it while the
    // procedure is still running.
    const TSaveStateProc proc = m_entries[i].proc;
    proc(saver);
  }
}

}  // namespace curvella

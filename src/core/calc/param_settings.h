// The remembered values of the operation dialogs: each parameter record has
// its settings section, and TRemembered keeps a dialog's values while the
// program runs and writes them back at exit once the dialog was confirmed.
#pragma once

#include <string>

#include "core/calc/derived_graphs.h"
#include "core/calc/graph_ops.h"
#include "core/settings/prop_saver.h"
#include "core/settings/save_states.h"

namespace curvella {

void LoadParams(const TPropSaver& s, TTrimParams& p);
void SaveParams(TPropSaver& s, const TTrimParams& p);
void LoadParams(const TPropSaver& s, TOffsetParams& p);
void SaveParams(TPropSaver& s, const TOffsetParams& p);
void LoadParams(const TPropSaver& s, TNormalizeParams& p);
void SaveParams(TPropSaver& s, const TNormalizeParams& p);
void LoadParams(const TPropSaver& s, TScaleParams& p);
void SaveParams(TPropSaver& s, const TScaleParams& p);
void LoadParams(const TPropSaver& s, TDespikeParams& p);
void SaveParams(TPropSaver& s, const TDespikeParams& p);
void LoadParams(const TPropSaver& s, TRandomSampleParams& p);
void SaveParams(TPropSaver& s, const TRandomSampleParams& p);
// Flip and invert share a record but not a section.
void LoadMiscParams(const TPropSaver& s, const std::string& section, TMiscParams& p);
void SaveMiscParams(TPropSaver& s, const std::string& section, const TMiscParams& p);
// The variance dialog: Type, Tau0 (0: each graph's mean X step) and Increment.
void LoadParams(const TPropSaver& s, TVarianceParams& p);
void SaveParams(TPropSaver& s, const TVarianceParams& p);

// A range under a key prefix ("X." gives "X.Min", "X.Max", ...).
void LoadRange(const TPropSaver& s, const std::string& section, const std::string& prefix, TRangeParams& r);
void SaveRange(TPropSaver& s, const std::string& section, const std::string& prefix, const TRangeParams& r);

// A dialog's values for the run of the program. Until the dialog has been
// confirmed once, each opening reads them from the settings; the first
// confirmation registers the procedure that writes them back at exit.
template <class T>
class TRemembered {
public:
  using TLoad = void (*)(const TPropSaver&, T&);
  using TSave = void (*)(TPropSaver&, const T&);

  TRemembered(std::string id, TLoad load, TSave save) : m_id(std::move(id)), m_load(load), m_save(save) {}

  const T& Open(const TPropSaver& settings) {
    if (!m_confirmed) {
      m_value = T{};
      m_load(settings, m_value);
    }
    return m_value;
  }

  void Close(const T& shown, bool confirmed, TSaveStateProcedures& registry) {
    m_value = shown;
    if (confirmed && !m_confirmed) {
      m_confirmed = true;
      registry.RegisterSaveStateProcedure(m_id, [this](TPropSaver& s) { m_save(s, m_value); });
    }
  }

  const T& Value() const { return m_value; }

private:
  std::string m_id;
  TLoad m_load;
  TSave m_save;
  T m_value{};
  bool m_confirmed = false;
};

}  // namespace curvella

/*
 * Reads and writes the open-table window's remembered split options and column pairs through a
 * property saver, checking each value read against what the model can hold. Open reads the store
 * only on its first call in a run. Confirm replaces the values with the window's and, on its first
 * call, registers Save for the section, so nothing is written back unless the window was
 * confirmed.
 */
#include "core/readers/table_settings.h"

#include "core/settings/prop_saver.h"
#include "core/settings/save_states.h"

namespace curvella {

namespace {
// The window's skip field goes no further.
constexpr long long kMaxSkip = 99999;
}  // namespace

void TOpenTableSettings::Load(const TPropSaver& saver) {
  const TTableOptions d;
  const long long skip = saver.ReadInteger(kSection, "SkipFirstLines", d.SkipFirstLines);
  // An out-of-range count falls back to the default rather than being clamped: 120000 gives the
  // default, not 99999.
  Options.SkipFirstLines = skip >= 0 && skip <= kMaxSkip ? static_cast<int>(skip) : d.SkipFirstLines;
  const long long dec = saver.ReadInteger(kSection, "DecimalSeparator", d.DecimalSeparator);
  // Any stored number other than kDecComma reads as a point.
  Options.DecimalSeparator = dec == TTableOptions::kDecComma ? TTableOptions::kDecComma : TTableOptions::kDecPoint;
  Options.ValueSeparators = saver.ReadString(kSection, "ValueSeparators", d.ValueSeparators);

  Columns.clear();
  const std::vector<long long> list = saver.ReadIntegerList(kSection, "Columns");
  // The list holds flat X,Y pairs, and an odd trailing value is ignored: [1,2,0,3,4] gives (1,2)
  // and (0,3).
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    const long long x = list[i], y = list[i + 1];
    if (x < 0 || x > kMaxTableColumn || y < 1 || y > kMaxTableColumn) continue;
    Columns.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
  }
}

void TOpenTableSettings::Save(TPropSaver& saver) const {
  saver.WriteInteger(kSection, "SkipFirstLines", Options.SkipFirstLines);
  saver.WriteInteger(kSection, "DecimalSeparator", Options.DecimalSeparator);
  saver.WriteString(kSection, "ValueSeparators", Options.ValueSeparators);
  std::vector<long long> list;
  list.reserve(Columns.size() * 2);
  for (const TTableColumns& c : Columns) {
    list.push_back(c.X);
    list.push_back(c.Y);
  }
  saver.WriteIntegerList(kSection, "Columns", list);
}

const TOpenTableSettings& TOpenTableSettings::Open(const TPropSaver& saver) {
  if (!m_loaded) {
    Load(saver);
    m_loaded = true;
  }
  return *this;
}

void TOpenTableSettings::Confirm(const TTableOptions& options, std::vector<TTableColumns> columns,
                                 TSaveStateProcedures& registry) {
  Options = options;
  Columns = std::move(columns);
  // Marked as loaded so that a later Open keeps the confirmed values instead of rereading the
  // store.
  m_loaded = true;
  if (!m_confirmed) {
    m_confirmed = true;
    registry.RegisterSaveStateProcedure(kSection, [this](TPropSaver& s) { Save(s); });
  }
}

}  // namespace curvella

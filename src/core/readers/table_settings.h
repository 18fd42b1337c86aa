// What the open-table window remembers (section "PARAMS_OPENTABLE"): how a table
// is split and which column pairs were chosen last. Read the first time the window
// opens, written back at exit only once the window has been confirmed in this run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace curvella {

class TPropSaver;
class TSaveStateProcedures;

// How a table's lines are read; tab and space always separate values.
struct TTableOptions {
  int SkipFirstLines = 0;
  // 0 ".", 1 ",".
  int DecimalSeparator = 0;
  std::string ValueSeparators;

  enum : int { kDecPoint = 0, kDecComma = 1 };
  char DecimalChar() const { return DecimalSeparator == kDecComma ? ',' : '.'; }
  bool operator==(const TTableOptions&) const = default;
};

// Columns are 1-based and live in one byte; X column 0 stands for generated X.
inline constexpr int kMaxTableColumn = 255;

struct TTableColumns {
  std::uint8_t X = 1;
  std::uint8_t Y = 2;
  bool operator==(const TTableColumns&) const = default;
};

class TOpenTableSettings {
public:
  static constexpr const char* kSection = "PARAMS_OPENTABLE";

  TTableOptions Options;
  // One pair per graph line of the window, in display order.
  std::vector<TTableColumns> Columns;

  // Pairs the model cannot hold (X above 255, Y outside 1..255) are dropped.
  void Load(const TPropSaver& saver);
  void Save(TPropSaver& saver) const;

  // The window's opening: the settings are read from the store once per run.
  const TOpenTableSettings& Open(const TPropSaver& saver);
  // The window's OK: keeps what it showed and, the first time, registers the
  // procedure that writes it at exit. This object must outlive the registry's run.
  void Confirm(const TTableOptions& options, std::vector<TTableColumns> columns, TSaveStateProcedures& registry);

  bool Confirmed() const { return m_confirmed; }
  bool Loaded() const { return m_loaded; }

private:
  bool m_loaded = false;
  bool m_confirmed = false;
};

}  // namespace curvella

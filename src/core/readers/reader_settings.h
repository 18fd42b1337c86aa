// The options every text and instrument reader obeys. The application owns one
// object, loads it at start, lets the preferences change it, and hands it to the
// reader registry; readers only read it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace curvella {

class TPropSaver;
class TTableDataReader;
struct TTableGraph;

struct TReaderSettings {
  // Extra value separators; tab and space always separate.
  std::string ValueSeparators;
  // 0 autodetect, 1 system, 2 point, 3 comma.
  int DecimalSeparator = 0;
  // Leading non-empty lines ignored in every file.
  int SkipFirstLines = 0;
  // X of the points of one-column files.
  double OneColumnFirst = 1.0;
  double OneColumnInc = 1.0;
  int PreviewLineCountTable = 25;
  // Analyser traces; set only by editing the settings file.
  bool RSReadLowValues = false;
  int RSFileVersion = 0;
  // The user's decimal separator, given by the caller: the core reads no locale.
  char SystemDecimalSeparator = '.';
  // Dates like 01/03/2024 that the data cannot decide: 0 as the locale says
  // (SystemMonthFirst, given by the caller), 1 day first, 2 month first.
  int DateOrder = 0;
  bool SystemMonthFirst = false;
  // Time stamps without a zone are UTC rather than local time (and time
  // values are shown so: the program passes it to SetTimeInUtc).
  bool TimeInUtc = false;
  bool MonthFirst() const { return DateOrder == kDateMonthFirst || (DateOrder == kDateSystem && SystemMonthFirst); }

  // Not a setting: the program's answer to a table reader's Configure (the
  // open-table window in the desktop program, the command's columns in
  // curvella-cli). It fills the graphs, may set the reader's table options, and
  // returns false to cancel. Without it a table reader reads nothing.
  using TConfigureTable = std::function<bool(TTableDataReader& reader, std::vector<TTableGraph>& graphs)>;
  TConfigureTable ConfigureTable;
  // Not a setting: whether the delimited reader looks at the first lines for a
  // comma or semicolon table and a header before reading (tests of the line
  // rules alone turn it off).
  bool DetectLayout = true;

  enum : int { kDecAutodetect = 0, kDecSystem = 1, kDecPoint = 2, kDecComma = 3 };
  enum : int { kDateSystem = 0, kDateDayFirst = 1, kDateMonthFirst = 2 };

  // Section "PREFERENCES". The two analyser keys are read but never written.
  void Load(const TPropSaver& saver);
  void Save(TPropSaver& saver) const;

  // One object with the defaults, for readers made without settings.
  static const TReaderSettings& Defaults();
};

}  // namespace curvella

/*
 * Loads and saves TReaderSettings in the "PREFERENCES" section through TPropSaver. Every key that
 * is missing falls back to the default object's value, and so does every integer outside its
 * allowed range. Save writes eight keys; Load reads those and two analyser keys.
 */
#include "core/readers/reader_settings.h"

#include "core/settings/prop_saver.h"

namespace curvella {

namespace {
constexpr const char* kSection = "PREFERENCES";
}

const TReaderSettings& TReaderSettings::Defaults() {
  // Built on the first call and kept until exit, so the reference that Settings() returns stays
  // valid.
  static const TReaderSettings defaults;
  return defaults;
}

void TReaderSettings::Load(const TPropSaver& saver) {
  const TReaderSettings& d = Defaults();
  ValueSeparators = saver.ReadString(kSection, "ValueSeparators", d.ValueSeparators);
  // Read as 64 bits so that a huge stored number is caught before narrowing to int; a stored 7
  // gives the default 0.
  const long long dec = saver.ReadInteger(kSection, "DecimalSeparator", d.DecimalSeparator);
  DecimalSeparator = dec >= kDecAutodetect && dec <= kDecComma ? static_cast<int>(dec) : d.DecimalSeparator;
  const long long skip = saver.ReadInteger(kSection, "SkipFirstLines", d.SkipFirstLines);
  // Negative counts and counts beyond int fall back to the default.
  SkipFirstLines = skip >= 0 && skip <= 0x7fffffff ? static_cast<int>(skip) : d.SkipFirstLines;
  OneColumnFirst = saver.ReadFloat(kSection, "OneColumnFirst", d.OneColumnFirst);
  OneColumnInc = saver.ReadFloat(kSection, "OneColumnInc", d.OneColumnInc);
  const long long preview = saver.ReadInteger(kSection, "PreviewLineCountTable", d.PreviewLineCountTable);
  PreviewLineCountTable = preview >= 0 && preview <= 0x7fffffff ? static_cast<int>(preview) : d.PreviewLineCountTable;
  const long long order = saver.ReadInteger(kSection, "DateOrder", d.DateOrder);
  DateOrder = order >= kDateSystem && order <= kDateMonthFirst ? static_cast<int>(order) : d.DateOrder;
  TimeInUtc = saver.ReadBool(kSection, "TimeInUtc", d.TimeInUtc);
  RSReadLowValues = saver.ReadBool(kSection, "RSReadLowValues", d.RSReadLowValues);
  const long long version = saver.ReadInteger(kSection, "RSFileVersion", d.RSFileVersion);
  // Any other number fails as an unknown layout when a trace is read.
  RSFileVersion = version >= -1000 && version <= 1000 ? static_cast<int>(version) : -1;
}

void TReaderSettings::Save(TPropSaver& saver) const {
  // SystemDecimalSeparator and SystemMonthFirst are not stored: the caller supplies them on every
  // run.
  saver.WriteString(kSection, "ValueSeparators", ValueSeparators);
  saver.WriteInteger(kSection, "DecimalSeparator", DecimalSeparator);
  saver.WriteInteger(kSection, "SkipFirstLines", SkipFirstLines);
  saver.WriteFloat(kSection, "OneColumnFirst", OneColumnFirst);
  saver.WriteFloat(kSection, "OneColumnInc", OneColumnInc);
  saver.WriteInteger(kSection, "PreviewLineCountTable", PreviewLineCountTable);
  saver.WriteInteger(kSection, "DateOrder", DateOrder);
  saver.WriteBool(kSection, "TimeInUtc", TimeInUtc);
}

}  // namespace curvella

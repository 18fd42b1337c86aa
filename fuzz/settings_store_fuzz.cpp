// The settings store on arbitrary text: reading, typed reads of whatever keys
// appear, and writing back must never crash; a second read gives the same text.
#include <cstdint>
#include <string>

#include "core/settings/prop_saver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  curvella::TPropSaver s = curvella::TPropSaver::CreateEmpty();
  s.LoadFromText(text, true);
  for (const auto& section : s.SectionNames()) {
    for (const auto& key : s.SectionKeys(section)) {
      (void)s.ReadInteger(section, key, 0);
      (void)s.ReadFloat(section, key, 0.0);
      (void)s.ReadStrings(section, key, {});
      (void)s.ReadIntegerList(section, key);
      curvella::TFontData font;
      (void)s.ReadFont(section, key, font);
    }
  }
  const std::string once = s.SaveToText();
  curvella::TPropSaver again = curvella::TPropSaver::CreateEmpty();
  again.LoadFromText(once, true);
  if (again.SaveToText() != once) __builtin_trap();
  return 0;
}

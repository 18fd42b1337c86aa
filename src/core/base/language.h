// The active language: translations loaded from a "*.lng" file replace the
// built-in English texts; a name the file lacks falls back to English.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace curvella {

class TLanguage {
public:
  static TLanguage& Instance();

  // Translation of a constant in the active language, or null for English.
  const std::string* Translation(std::string_view name) const;

  // Back to the built-in English texts.
  void ResetToEnglish();

private:
  std::unordered_map<std::string, std::string> m_texts;
};

}  // namespace curvella

#include "core/base/language.h"

namespace curvella {

TLanguage& TLanguage::Instance() {
  static TLanguage instance;
  return instance;
}

const std::string* TLanguage::Translation(std::string_view name) const {
  if (m_texts.empty()) return nullptr;
  auto it = m_texts.find(std::string(name));
  return it == m_texts.end() ? nullptr : &it->second;
}

void TLanguage::ResetToEnglish() { m_texts.clear(); }

}  // namespace curvella

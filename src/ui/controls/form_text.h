// Window and dialog texts from the active language's [Forms] section, keyed by
// their English text. One call for every window, so the language files can be
// checked against the sources by looking for FormText("...").
#pragma once

#include <QString>

#include <string_view>

#include "core/base/language.h"

namespace curvella::ui {

inline QString FormText(std::string_view english) {
  return QString::fromStdString(TLanguage::Instance().TranslateForm(english));
}

}  // namespace curvella::ui

// The interface language beyond our own texts: the locale that dates and
// numbers of windows follow, and Qt's translations of its own dialogs and
// buttons (file dialogs, standard buttons), both taken from the active language.
#pragma once

#include <QLocale>

namespace curvella::ui {

// The locale of a Windows locale identifier's language (1049 Russian, 1033
// English, ...): the system's own when it speaks that language, so its country
// conventions stay; the language's default otherwise. C for an unknown id.
QLocale LocaleOfLanguage(int localeId);
QLocale InterfaceLocale();

// Loads Qt's translation of the active language ("qtbase_ru.qm" from Qt's
// translations folder) in place of the one loaded before; English and a
// language without a translation file load none. False when a file was wanted
// but could not be loaded.
bool InstallQtTranslations();

}  // namespace curvella::ui

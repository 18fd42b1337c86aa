/*
 * Maps the active language's Windows locale id to a QLocale and keeps at most one Qt translator of
 * Qt's own texts installed. LanguageOf masks the id to its primary language and looks it up, and
 * both LocaleOfLanguage and InstallQtTranslations start from it, so an id it does not list gives
 * the C locale and no translator. The translator lives in a function-local static, and each
 * install call removes and frees the previous one before doing anything else.
 */
#include "ui/controls/interface_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "core/base/language.h"

namespace curvella::ui {

namespace {

// Primary language identifiers (the low ten bits of a Windows locale id).
QLocale::Language LanguageOf(int localeId) {
  // Masking keeps only the primary language, so every sublanguage gives the same result: 1049 is
  // 0x419, and 0x419 & 0x3FF is 0x19, Russian; 1033 is 0x409, which gives 0x09, English.
  switch (localeId & 0x3FF) {
    case 0x01: return QLocale::Arabic;
    case 0x02: return QLocale::Bulgarian;
    case 0x04: return QLocale::Chinese;
    case 0x05: return QLocale::Czech;
    case 0x06: return QLocale::Danish;
    case 0x07: return QLocale::German;
    case 0x08: return QLocale::Greek;
    case 0x09: return QLocale::English;
    case 0x0A: return QLocale::Spanish;
    case 0x0B: return QLocale::Finnish;
    case 0x0C: return QLocale::French;
    case 0x0D: return QLocale::Hebrew;
    case 0x0E: return QLocale::Hungarian;
    case 0x10: return QLocale::Italian;
    case 0x11: return QLocale::Japanese;
    case 0x12: return QLocale::Korean;
    case 0x13: return QLocale::Dutch;
    case 0x14: return QLocale::NorwegianBokmal;
    case 0x15: return QLocale::Polish;
    case 0x16: return QLocale::Portuguese;
    case 0x18: return QLocale::Romanian;
    case 0x19: return QLocale::Russian;
    case 0x1A: return QLocale::Croatian;
    case 0x1B: return QLocale::Slovak;
    case 0x1D: return QLocale::Swedish;
    case 0x1F: return QLocale::Turkish;
    case 0x22: return QLocale::Ukrainian;
    case 0x23: return QLocale::Belarusian;
    case 0x24: return QLocale::Slovenian;
    case 0x25: return QLocale::Estonian;
    case 0x26: return QLocale::Latvian;
    case 0x27: return QLocale::Lithuanian;
    default: return QLocale::C;
  }
}

// The one translator owned here; it stays installed in the application until the next
// InstallQtTranslations call removes it.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

QLocale LocaleOfLanguage(int localeId) {
  const QLocale::Language language = LanguageOf(localeId);
  if (language == QLocale::C) return QLocale::c();
  const QLocale system = QLocale::system();
  // Only the languages are compared, so a system set to Russian keeps its own country conventions
  // when 1049 is asked for.
  return system.language() == language ? system : QLocale(language);
}

QLocale InterfaceLocale() { return LocaleOfLanguage(TLanguage::Instance().Active().localeId); }

bool InstallQtTranslations() {
  std::unique_ptr<QTranslator>& installed = Installed();
  // Removing first means that switching back to English leaves no stale Qt translation behind,
  // because the English path returns before loading anything.
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const QLocale::Language language = LanguageOf(TLanguage::Instance().Active().localeId);
  if (language == QLocale::English || language == QLocale::C) return true;
  auto translator = std::make_unique<QTranslator>();
  // On a failed load the local unique_ptr frees the translator, and nothing is installed or
  // remembered.
  if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  // Ownership moves into the static only after installing, so the pointer the application holds
  // stays valid until the next call removes it.
  installed = std::move(translator);
  return true;
}

}  // namespace curvella::ui

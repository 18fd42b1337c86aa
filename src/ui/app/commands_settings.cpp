// The Tools commands that change the program's settings: the preferences
// window and the keyboard shortcuts setup. Both write the settings file at once.
#include <QAction>

#include "core/base/texts.h"
#include "core/settings/prop_saver.h"
#include "core/time/time_zone.h"
#include "core/settings/settings_sections.h"
#include "ui/app/action_table.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/dialogs/keyboard_setup.h"
#include "ui/dialogs/preferences.h"

namespace curvella::ui {

void TwndCurvellaMain::actnToolPreferencesExecute() { OpenPreferences(-1); }

void TwndCurvellaMain::OpenPreferences(int page) {
  TwndPreferences wnd(m_app.Preferences, m_app.ReaderSettings, page < 0 ? m_preferencesPage : page, this,
                      m_prompts);
  const bool ok = wnd.exec() == QDialog::Accepted;
  m_preferencesPage = wnd.Page();
  if (!ok) return;
  wnd.Take(m_app.Preferences, m_app.ReaderSettings);
  const bool zoneChanged = TimeInUtc() != m_app.ReaderSettings.TimeInUtc;
  SetTimeInUtc(m_app.ReaderSettings.TimeInUtc);
  for (const auto& [plot, chartPage] : m_pages) {
    chartPage->ApplyPreferences(m_app.Preferences.AnimatedChartZoom, m_app.Preferences.ScrollAxesByMouse);
    // Time labels are shown in the other zone now.
    if (zoneChanged && chartPage->Plot()) chartPage->Plot()->Chart().Changed();
  }
  TPropSaver saver(m_app.Paths.SettingsFile, true);
  // A file that does not read and cannot be kept aside is left alone (and said so once); the values hold for this run.
  if (!SettingsReadable(saver)) return;
  m_app.Preferences.Save(saver);
  m_app.ReaderSettings.Save(saver);
  m_app.Preferences.SaveGeneral(saver);
  saver.Save();
}

void TwndCurvellaMain::actnToolKeyboardShortcutsExecute() {
  std::vector<TSetupCommand> commands;
  for (const auto& def : ActionTable()) {
    QAction* a = Action(def.Name);
    if (!a) continue;
    commands.push_back({def.Name, def.Category, a->property("caption").toString(), a->property("hint").toString(),
                        a->icon(), def.Tag});
  }
  TwndKeyboardSetup wnd(std::move(commands), m_shortCuts, m_reserved, this);
  if (wnd.exec() != QDialog::Accepted) return;
  m_shortCuts = wnd.Table();
  ApplyShortCutsToMenu();
  CopySharedShortCuts();
  TPropSaver saver(m_app.Paths.SettingsFile, true);
  if (!SettingsReadable(saver)) return;
  SaveShortCuts(saver, kSectionShortcuts, m_shortCuts);
  saver.Save();
}

}  // namespace curvella::ui

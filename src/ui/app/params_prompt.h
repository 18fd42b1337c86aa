// How the main window runs a parameter dialog: opened on its remembered values,
// the values it shows at closing remembered whichever button closed it.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include <QDialog>

#include "core/calc/param_settings.h"
#include "core/settings/prop_saver.h"
#include "ui/app/app_context.h"

namespace curvella::ui {

// make: the remembered values -> a new dialog with Params(). The values on OK, nothing on Cancel.
template <class T, class Make>
std::optional<T> AskParams(TAppContext& app, TRemembered<T>& remembered, Make make) {
  const TPropSaver settings(app.Paths.SettingsFile, true);
  using TDialog = std::remove_pointer_t<decltype(make(remembered.Open(settings)))>;
  std::unique_ptr<TDialog> dialog(make(remembered.Open(settings)));
  const bool ok = dialog->exec() == QDialog::Accepted;
  const T shown = dialog->Params();
  remembered.Close(shown, ok, app.SaveStates);
  if (!ok) return std::nullopt;
  return shown;
}

}  // namespace curvella::ui

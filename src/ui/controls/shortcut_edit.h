// The shortcut recorder: shows the key combination pressed in it as the menus
// write it, keeps its stored code, and clears on Esc. Plain Tab still moves the
// focus, so the window stays usable from the keyboard.
#pragma once

#include <QLineEdit>

#include "core/settings/shortcut_code.h"

namespace curvella::ui {

class TKavShortCutEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TKavShortCutEdit(QWidget* parent = nullptr);

  TShortCut ShortCut() const { return m_code; }
  void SetShortCut(TShortCut code);
  void Clear() { SetShortCut(0); }

signals:
  void ShortCutChanged(TShortCut code);

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  TShortCut m_code = 0;
};

}  // namespace curvella::ui

// TTemplatesButton: "Templates" drops down the title presets; choosing one
// hands its text to the dialog, "Edit Templates..." opens the presets' editor.
// Without a presets list the button stays disabled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QToolButton>

namespace curvella::ui {

struct TTitlePresets {
  std::vector<std::string>* List = nullptr;  // null: no presets to offer
  // Opens the editor on the list; true when it changed. Null: not editable.
  std::function<bool(QWidget* parent)> Edit;
};

class TTemplatesButton : public QToolButton {
  Q_OBJECT
public:
  TTemplatesButton(TTitlePresets presets, QWidget* parent = nullptr);
  // Rebuilds the menu from the list (it is rebuilt on every drop-down too).
  void Rebuild();

signals:
  // The text to insert at the caret: the part after the first tab of the
  // entry, or the whole entry.
  void Chosen(const QString& text);

private:
  TTitlePresets m_presets;
};

}  // namespace curvella::ui

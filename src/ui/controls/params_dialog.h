// TKavParamsDialog: the frame shared by the operation parameter dialogs: a
// column of groups, the OK / Cancel / Help row, F1 for the help topic, the
// function keys bound to the dialog's own steps, and the direction group.
#pragma once

#include <functional>

#include <QDialog>

#include "core/calc/graph_ops.h"

class QVBoxLayout;

namespace curvella::ui {

class IWindowPrompts;
class TKavRadioGroup;

class TKavParamsDialog : public QDialog {
  Q_OBJECT
public:
  TKavParamsDialog(const char* helpTopic, IWindowPrompts& prompts, QWidget* parent);

protected:
  // Adds the OK / Cancel / Help row under the groups; call last.
  void FinishLayout();
  // The key works wherever the focus is inside the dialog.
  void BindKey(int key, std::function<void()> action);
  // "Direction (F9)" with "Along X axis" and "Along Y axis", F9 toggling it.
  TKavRadioGroup* AddDirectionGroup(TDirection direction);
  static TDirection DirectionOf(const TKavRadioGroup* group);

  QVBoxLayout* m_layout;
  IWindowPrompts& m_prompts;

private:
  const char* m_helpTopic;
};

}  // namespace curvella::ui

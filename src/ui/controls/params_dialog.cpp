/*
 * Builds the common frame of the parameter dialogs. The constructor binds F1, subclasses add their
 * groups to m_layout, and FinishLayout appends the button row and fixes the size, so it must run
 * after every group has been added.
 */
#include "ui/controls/params_dialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"
#include "ui/controls/radio_group.h"

namespace curvella::ui {

TKavParamsDialog::TKavParamsDialog(const char* helpTopic, IWindowPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_layout(new QVBoxLayout(this)), m_prompts(prompts), m_helpTopic(helpTopic) {
  BindKey(Qt::Key_F1, [this] { OpenHelpTopic(m_helpTopic); });
}

void TKavParamsDialog::FinishLayout() {
  m_layout->addStretch(1);
  auto* buttons = MakeDialogButtons(this, true);
  // The Help button and F1 both open m_helpTopic.
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { OpenHelpTopic(m_helpTopic); });
  m_layout->addWidget(buttons);
  // The window is as wide as its fields need, which may leave too little for its
  // title: the frame draws it bold and larger, beside its icon and buttons.
  QFont caption = font();
  caption.setBold(true);
  if (caption.pointSizeF() > 0) caption.setPointSizeF(caption.pointSizeF() * 1.25);
  // Example: a title 200 px wide in the enlarged bold font gives a strut of 320 px, with the 120
  // leaving room for the frame's icon and buttons. A font sized in pixels reports a pointSizeF of
  // -1, so it is measured unscaled.
  m_layout->addStrut(QFontMetrics(caption).horizontalAdvance(windowTitle()) + 120);
  // Fixed size: the dialog takes its layout's size hint and cannot be resized.
  m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TKavParamsDialog::BindKey(int key, std::function<void()> action) {
  // Parented to the dialog, the shortcut keeps its default window context, so the key works while
  // any child widget has the focus.
  auto* shortcut = new QShortcut(QKeySequence(key), this);
  connect(shortcut, &QShortcut::activated, this, std::move(action));
}

TKavRadioGroup* TKavParamsDialog::AddDirectionGroup(TDirection direction) {
  auto* group = new TKavRadioGroup(FormText("Direction (F9)"), {FormText("Along X axis"), FormText("Along Y axis")}, this);
  group->setObjectName(QStringLiteral("rgDirection"));
  group->SetIndex(direction == TDirection::AlongY ? 1 : 0);
  // F9 steps to the next choice, wrapping from Y back to X.
  BindKey(Qt::Key_F9, [group] { group->Next(); });
  m_layout->addWidget(group);
  return group;
}

TDirection TKavParamsDialog::DirectionOf(const TKavRadioGroup* group) {
  // Any index but 1, including -1 when nothing is checked, reads as X.
  return group->Index() == 1 ? TDirection::AlongY : TDirection::AlongX;
}

}  // namespace curvella::ui

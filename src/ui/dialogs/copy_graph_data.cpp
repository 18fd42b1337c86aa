/*
 * Shows four check boxes seeded from the given TCopyTextOptions and reads them back with Options:
 * X, Y, the visible part only and properties. The help button is made and wired only when onHelp
 * is set.
 */
#include "ui/dialogs/copy_graph_data.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"

namespace curvella::ui {

TwndCopyGraphData::TwndCopyGraphData(const TCopyTextOptions& options, std::function<void()> onHelp, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("wndCopyGraphData"));
  setWindowTitle(FormText("Copy Graph Data"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(FormText("Need to copy"), this);
  auto* checks = new QVBoxLayout(group);
  // Captures group and checks by reference, so it is only usable while the constructor runs.
  auto check = [&](const char* text, bool on) {
    auto* box = new QCheckBox(FormText(text), group);
    box->setChecked(on);
    checks->addWidget(box);
    return box;
  };
  m_x = check("X values", options.X);
  m_y = check("Y values", options.Y);
  m_visible = check("Visible part only", options.VisibleOnly);
  m_properties = check("Copy properties", options.Properties);
  layout->addWidget(group);

  // The flag tells MakeDialogButtons whether to include a help button.
  auto* buttons = MakeDialogButtons(this, static_cast<bool>(onHelp));
  if (onHelp) ConnectHelp(this, buttons, std::move(onHelp));
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TCopyTextOptions TwndCopyGraphData::Options() const {
  // The brace list fills TCopyTextOptions in member order, so it must stay in step with that
  // struct's fields.
  return {m_x->isChecked(), m_y->isChecked(), m_visible->isChecked(), m_properties->isChecked()};
}

}  // namespace curvella::ui

/*
 * Builds the button row of a dialog, parented to it, with captions from the text table.
 */
#include "ui/controls/dialog_buttons.h"

#include <QDialog>
#include <QPushButton>

#include "core/base/texts.h"

namespace curvella::ui {

QDialogButtonBox* MakeDialogButtons(QDialog* dialog, bool help, Qt::Orientation orientation) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, orientation, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(Txt("KavDialog_OK")));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(Txt("KavDialog_Cancel")));
  // The Help button is only captioned; the caller wires helpRequested, for example through
  // ConnectHelp.
  if (help) buttons->addButton(QDialogButtonBox::Help)->setText(QString::fromStdString(Txt("KavDialog_Help")));
  // OK and Cancel close the dialog through accept and reject, so exec returns Accepted or
  // Rejected.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace curvella::ui

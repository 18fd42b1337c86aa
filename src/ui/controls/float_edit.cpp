/*
 * A line edit for real numbers that formats and parses with the locale's decimal separator, plus
 * the shared refusal that reports an error and returns the user to the field.
 */
#include "ui/controls/float_edit.h"

#include <QAbstractSpinBox>
#include <QLocale>
#include <QRegularExpressionValidator>

#include "core/base/number_text.h"
#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"

namespace curvella::ui {

namespace {
char DecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  // Falls back to "." when the locale's separator is not a single ASCII character, as the number
  // routines take one char.
  return point.size() == 1 && point.at(0).unicode() < 128 ? point.at(0).toLatin1() : '.';
}
}  // namespace

TKavFloatEdit::TKavFloatEdit(QWidget* parent) : QLineEdit(parent) {
  // Keeps stray letters out; whether the text is a number is decided on reading.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9.,eE ]*")), this));
}

void TKavFloatEdit::SetValue(double value) { setText(QString::fromStdString(FormatNumber(value, DecimalSeparator()))); }

std::optional<double> TKavFloatEdit::Value() const {
  const std::string t = text().toStdString();
  double v = 0;
  // The locale's separator is tried first, then ".", so "1.5" also reads in a comma locale.
  if (ParseNumber(t, DecimalSeparator(), v) || ParseNumber(t, '.', v)) return v;
  return std::nullopt;
}

std::optional<double> TKavFloatEdit::CheckedValue(IWindowPrompts& prompts) {
  if (auto v = Value()) return v;
  RefuseAtField(this, prompts, TxtFmt("ParamErr_WrongFloat", {text().trimmed().toStdString()}));
  return std::nullopt;
}

void RefuseAtField(QWidget* field, IWindowPrompts& prompts, const std::string& message) {
  prompts.ShowError(message);
  field->setFocus(Qt::OtherFocusReason);
  // Spin boxes get the same selection, as they are no line edits.
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
}

}  // namespace curvella::ui

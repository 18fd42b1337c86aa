/*
 * Builds the variance parameters window: radio groups for the variance kind and the averaging time
 * spacing, and a text field for the measurement interval tau0 whose empty state means each graph's
 * own mean X step. Params reads the current choices at any time, turning a tau0 that cannot be
 * read into 0. accept refuses to close while the field holds anything but empty or a finite
 * positive number, and reports which of the two errors through the showError callback.
 */
#include "ui/dialogs/params_allan.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/base/number_text.h"
#include "core/base/texts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"

namespace curvella::ui {

namespace {
// A titled column of exclusive choices.
QGroupBox* ChoiceGroup(const QString& title, std::initializer_list<QRadioButton*> buttons, QWidget* parent) {
  // The QButtonGroup is owned by the group box, so the buttons of one call exclude each other and
  // are destroyed with the box.
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(group);
  auto* exclusive = new QButtonGroup(group);
  for (QRadioButton* b : buttons) {
    // Buttons come in without a parent and move into the box here.
    b->setParent(group);
    layout->addWidget(b);
    exclusive->addButton(b);
  }
  return group;
}
}  // namespace

TwndParamsAllan::TwndParamsAllan(const TVarianceParams& params, double graphStep,
                                 std::function<void(const std::string&)> showError, QWidget* parent)
    : QDialog(parent), m_showError(std::move(showError)) {
  setObjectName(QStringLiteral("wndParamsAllan"));
  setWindowTitle(FormText("Variance"));
  auto* layout = new QVBoxLayout(this);

  m_standard = new QRadioButton(FormText("Standard"));
  m_allan = new QRadioButton(FormText("Allan"));
  layout->addWidget(ChoiceGroup(FormText("Variance type:"), {m_standard, m_allan}, this));
  (params.Kind == TDeviationKind::Allan ? m_allan : m_standard)->setChecked(true);

  layout->addWidget(new QLabel(FormText("Measurement interval (tau0), s:"), this));
  m_tau0 = new QLineEdit(this);
  m_tau0->setObjectName(QStringLiteral("edTau0"));
  // Only a positive stored interval is shown; 0 leaves the field empty so the placeholder shows.
  if (params.Tau0 > 0) m_tau0->setText(QString::fromStdString(FormatNumber(params.Tau0)));
  // Empty: every graph brings its own interval.
  QString hint = FormText("mean X step of each graph");
  // A positive step is appended in brackets, so the hint tells which value an empty field will
  // mean for the current graph.
  if (graphStep > 0) hint += QStringLiteral(" (%1)").arg(QString::fromStdString(FormatNumber(graphStep)));
  m_tau0->setPlaceholderText(hint);
  // Wide enough to show the whole placeholder.
  m_tau0->setMinimumWidth(m_tau0->fontMetrics().horizontalAdvance(hint) + 16);
  layout->addWidget(m_tau0);

  m_decade = new QRadioButton(FormText("Decade"));
  m_octave = new QRadioButton(FormText("Octave"));
  m_all = new QRadioButton(FormText("All tau"));
  layout->addWidget(ChoiceGroup(FormText("Averaging time increment:"), {m_decade, m_octave, m_all}, this));
  // Any spacing other than Octave or All selects Decade.
  SpacingButton(params.Spacing)->setChecked(true);

  auto* buttons = MakeDialogButtons(this, true);
  ConnectHelp(this, buttons, "plot-variance.html");
  layout->addWidget(buttons);
  // The window takes the size of its contents and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QRadioButton* TwndParamsAllan::KindButton(TDeviationKind kind) const {
  return kind == TDeviationKind::Allan ? m_allan : m_standard;
}

QRadioButton* TwndParamsAllan::SpacingButton(TTauSpacing spacing) const {
  return spacing == TTauSpacing::Octave ? m_octave : spacing == TTauSpacing::All ? m_all : m_decade;
}

bool TwndParamsAllan::ReadTau0(double& tau0) const {
  const std::string text = m_tau0->text().trimmed().toStdString();
  tau0 = 0;
  // Empty is valid and yields 0, the per-graph interval.
  if (text.empty()) return true;
  // Either decimal separator: the field is typed by hand.
  return (ParseNumber(text, '.', tau0) || ParseNumber(text, ',', tau0)) && tau0 > 0 && std::isfinite(tau0);
}

TVarianceParams TwndParamsAllan::Params() const {
  TVarianceParams p;
  p.Kind = m_allan->isChecked() ? TDeviationKind::Allan : TDeviationKind::Standard;
  // An unreadable field counts as empty.
  if (!ReadTau0(p.Tau0)) p.Tau0 = 0;
  p.Spacing = m_octave->isChecked() ? TTauSpacing::Octave : m_all->isChecked() ? TTauSpacing::All : TTauSpacing::Decade;
  return p;
}

void TwndParamsAllan::accept() {
  double tau0 = 0;
  if (!ReadTau0(tau0)) {
    m_tau0->setFocus();
    m_tau0->selectAll();
    // A number that is no interval is told as such, not as "no number".
    const std::string text = m_tau0->text().trimmed().toStdString();
    double typed = 0;
    // Parses once more only to pick the message: "0" or "-2" are numbers and get
    // ParamErr_Tau0Positive, while "abc" gets ParamErr_WrongFloat with the text.
    const bool number = (ParseNumber(text, '.', typed) || ParseNumber(text, ',', typed)) && std::isfinite(typed);
    // Without a callback the window just stays open with the field selected.
    if (m_showError) m_showError(number ? Txt("ParamErr_Tau0Positive") : TxtFmt("ParamErr_WrongFloat", {text}));
    return;
  }
  QDialog::accept();
}

}  // namespace curvella::ui

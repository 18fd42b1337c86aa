/*
 * Edits an axis's minimum, maximum and step. Each row pairs a number box with an Auto check box,
 * and typing in a box unticks its Auto. The boxes start from ReadAxisLimits. The overrides of
 * TFormatDialog do the rest: CheckControls refuses bad input and WriteControls writes Limits() to
 * one axis or to both. The undo command comes from the factory given to the base. Up and Down move
 * between the boxes and wrap round.
 */
#include "ui/dialogs/axis_limits.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/chart/format_edit.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

TwndAxisLimits::TwndAxisLimits(TChart& chart, TChartAxis& axis, bool both, const TFormatContext& context,
                               QWidget* parent)
    : TFormatDialog("AxisLimits", chart, context,
                    [&chart] { return TChartFormatCommand::ForAxes(chart, "TChart_UndoLimits"); }, parent),
      m_axis(axis),
      m_both(both) {
  setObjectName(QStringLiteral("wndAxisLimits"));
  // With both set the caption is the shared one; otherwise the bottom axis gets the X caption and
  // any other axis the Y caption.
  const char* caption = both ? "TChart_Limits" : &axis == &chart.BottomAxis ? "TChart_LimitX" : "TChart_LimitY";
  setWindowTitle(QString::fromStdString(Txt(caption)));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* labels[bxCount] = {"Min", "Max", "Step"};
  for (int i = 0; i < bxCount; ++i) {
    grid->addWidget(new QLabel(FormText(labels[i]), this), i, 0);
    m_value[i] = NewNumberBox(this);
    m_value[i]->installEventFilter(this);
    grid->addWidget(m_value[i], i, 1);
    m_auto[i] = new QCheckBox(FormText("Auto"), this);
    grid->addWidget(m_auto[i], i, 2);
    // textEdited fires only on typing, not on setText, so filling the boxes below leaves the Auto
    // boxes as read.
    connect(m_value[i], &QLineEdit::textEdited, m_auto[i], [box = m_auto[i]] { box->setChecked(false); });
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  const TAxisLimits l = ReadAxisLimits(axis);
  // An automatic limit shows where the axis is now, so unticking Auto keeps
  // the view as it is.
  double shownMin = l.Min, shownMax = l.Max;
  // ShownRange writes both ends, so an end that is not automatic is put back to its stored value;
  // a context without ShownRange, or one that reports nothing, leaves both stored values.
  if ((l.AutoMin || l.AutoMax) && context.ShownRange && context.ShownRange(axis, shownMin, shownMax)) {
    if (!l.AutoMin) shownMin = l.Min;
    if (!l.AutoMax) shownMax = l.Max;
  }
  SetNumber(m_value[bxMin], shownMin);
  SetNumber(m_value[bxMax], shownMax);
  SetNumber(m_value[bxStep], l.Step);
  m_auto[bxMin]->setChecked(l.AutoMin);
  m_auto[bxMax]->setChecked(l.AutoMax);
  m_auto[bxStep]->setChecked(l.AutoStep);

  auto* autoRow = new QHBoxLayout;
  m_autoAll = new QPushButton(FormText("Auto all"), this);
  m_autoLimits = new QPushButton(FormText("Auto limits"), this);
  for (QPushButton* b : {m_autoAll, m_autoLimits}) {
    // Not auto-default, so Enter in a number box does not press these buttons.
    b->setAutoDefault(false);
    autoRow->addWidget(b);
  }
  autoRow->addStretch(1);
  layout->addLayout(autoRow);
  layout->addLayout(MakeButtonRow(false));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Auto limits ticks only Min and Max, leaving Step's Auto as it stands, then accepts the dialog.
  connect(m_autoLimits, &QPushButton::clicked, this, [this] {
    m_auto[bxMin]->setChecked(true);
    m_auto[bxMax]->setChecked(true);
    accept();
  });
  connect(m_autoAll, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : m_auto) c->setChecked(true);
    accept();
  });
}

bool TwndAxisLimits::Execute(TChart& chart, TChartAxis& axis, bool both, const TFormatContext& context,
                             QWidget* parent) {
  TwndAxisLimits dlg(chart, axis, both, context, parent);
  return dlg.exec() == QDialog::Accepted;
}

// Up and down walk through the number boxes.
bool TwndAxisLimits::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (int i = 0; i < bxCount; ++i) {
      if (watched != m_value[i] || (key != Qt::Key_Up && key != Qt::Key_Down)) continue;
      // Adding bxCount - 1 instead of subtracting 1 keeps the index non-negative: Up from Min
      // gives (0 + 2) % 3 = 2, Step; Down from Step gives (2 + 1) % 3 = 0, Min.
      const int next = (i + (key == Qt::Key_Down ? 1 : bxCount - 1)) % bxCount;
      m_value[next]->setFocus();
      m_value[next]->selectAll();
      // Returning true swallows the arrow key so the line edit never sees it.
      return true;
    }
  }
  return TFormatDialog::eventFilter(watched, event);
}

bool TwndAxisLimits::CheckControls() {
  for (int i = 0; i < bxCount; ++i) {
    // The NaN fallback makes an unreadable box fail isfinite; a box whose Auto is ticked is not
    // checked at all.
    if (m_auto[i]->isChecked() || std::isfinite(NumberOf(m_value[i], std::nan("")))) continue;
    return Refuse(m_value[i], TxtFmt("ParamErr_WrongFloat", {m_value[i]->text().trimmed().toStdString()}));
  }
  const std::string fault = AxisLimitsFault(Limits());
  if (fault.empty()) return true;
  // A negative step is reported on the Step box, every other fault from AxisLimitsFault on the Max
  // box.
  return Refuse(m_value[fault == "TChart_NegativeStep" ? bxStep : bxMax], Txt(fault));
}

TAxisLimits TwndAxisLimits::Limits() const {
  // Starting from the axis keeps every field the dialog does not show, and an unreadable box falls
  // back to the axis's value.
  TAxisLimits l = ReadAxisLimits(m_axis);
  l.AutoMin = m_auto[bxMin]->isChecked();
  l.AutoMax = m_auto[bxMax]->isChecked();
  // A limit left automatic keeps what the axis holds, not the range shown.
  if (!l.AutoMin) l.Min = NumberOf(m_value[bxMin], l.Min);
  if (!l.AutoMax) l.Max = NumberOf(m_value[bxMax], l.Max);
  // The step is read from its box even while its Auto is ticked, so the typed step is stored along
  // with the Auto flag.
  l.Step = NumberOf(m_value[bxStep], l.Step);
  l.AutoStep = m_auto[bxStep]->isChecked();
  return l;
}

void TwndAxisLimits::WriteControls() {
  const TAxisLimits l = Limits();
  // The same limits, whose base fields were read from m_axis, go to both the left and the bottom
  // axis.
  if (m_both) {
    WriteAxisLimits(m_chart.LeftAxis, l);
    WriteAxisLimits(m_chart.BottomAxis, l);
  } else {
    WriteAxisLimits(m_axis, l);
  }
}

}  // namespace curvella::ui

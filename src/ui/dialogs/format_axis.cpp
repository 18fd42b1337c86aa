/*
 * Builds the axis formatting dialog on four tab pages: title, axis line with position and scale,
 * labels, and ticks with grids. ReadAxis fills every control from the axis, and UpdateEnabled
 * keeps the scale boxes enabled in step with the Auto and Logarithmic checks. The base
 * TFormatDialog runs CheckControls before WriteControls on both Preview and OK. CheckControls
 * refuses bad limits, log base, axis ends or step, and WriteControls copies every control back
 * into the live axis. The constructor must create all controls before it ends with ReadAxis,
 * because ReadAxis and UpdateEnabled use every one of them.
 */
#include "ui/dialogs/format_axis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/chart/format_edit.h"
#include "ui/controls/font_row.h"
#include "ui/controls/form_text.h"
#include "ui/controls/pen_group.h"

namespace curvella::ui {

// The base keys the remembered page and place by "FormatAxis". It calls the lambda when it needs
// the undo command; the lambda captures the chart and axis by reference.
TwndFormatAxis::TwndFormatAxis(TChart& chart, TChartAxis& axis, const TFormatContext& context, QWidget* parent)
    : TFormatDialog("FormatAxis", chart, context,
                    [&chart, &axis] { return std::make_unique<TChartFormatCommand>(chart, axis); }, parent),
      m_axis(axis) {
  setObjectName(QStringLiteral("wndFormatAxis"));
  // The axis is compared by address: only the chart's BottomAxis gets the X title, and any other
  // axis gets the Y title.
  setWindowTitle(QString::fromStdString(Txt(&axis == &chart.BottomAxis ? "TChart_FmtAxisX" : "TChart_FmtAxisY")));
  auto* layout = new QVBoxLayout(this);
  QTabWidget* pages = NewPages();
  layout->addWidget(pages);

  // ---- Title
  auto* title = new QWidget(pages);
  auto* titleLayout = new QVBoxLayout(title);
  m_titleFont = NewFontRow(title);
  titleLayout->addWidget(m_titleFont);
  m_titleText = new QPlainTextEdit(title);
  m_titleText->setTabChangesFocus(true);
  // With the box watched, Ctrl+Enter presses OK instead of breaking the title's line.
  WatchTextBox(m_titleText);
  titleLayout->addWidget(m_titleText, 1);
  auto* titleRow = new QHBoxLayout;
  m_titleVisible = new QCheckBox(FormText("Visible"), title);
  m_titleSize = NewSpin(title, 0, 1000);
  m_titleAngle = NewSpin(title, 0, 360);
  titleRow->addWidget(m_titleVisible);
  titleRow->addStretch(1);
  auto* titleForm = new QFormLayout;
  titleForm->addRow(FormText("Margin (0=auto)"), m_titleSize);
  titleForm->addRow(FormText("Angle"), m_titleAngle);
  titleRow->addLayout(titleForm);
  titleLayout->addLayout(titleRow);
  pages->addTab(title, FormText("Title"));

  // ---- Axis
  auto* axisPage = new QWidget(pages);
  auto* axisLayout = new QGridLayout(axisPage);
  m_line = new TPenGroup(FormText("Line"), 255, axisPage);
  axisLayout->addWidget(m_line, 0, 0);
  auto* place = new QGroupBox(FormText("Position"), axisPage);
  auto* placeForm = new QFormLayout(place);
  // All three spins are percentages from 0 to 100. The rows show start before end, and
  // CheckControls refuses a start that is not below the end.
  m_position = NewSpin(place, 0, 100);
  m_end = NewSpin(place, 0, 100);
  m_start = NewSpin(place, 0, 100);
  placeForm->addRow(FormText("Offset into plot area, %"), m_position);
  placeForm->addRow(FormText("Beginning of axis, % from plot area"), m_start);
  placeForm->addRow(FormText("Ending of axis, % from plot area"), m_end);
  axisLayout->addWidget(place, 1, 0);
  auto* scale = new QGroupBox(FormText("Scale"), axisPage);
  auto* scaleGrid = new QGridLayout(scale);
  m_auto = new QCheckBox(FormText("Auto"), scale);
  m_minAuto = new QCheckBox(FormText("Minimum auto"), scale);
  m_min = NewNumberBox(scale);
  m_maxAuto = new QCheckBox(FormText("Maximum auto"), scale);
  m_max = NewNumberBox(scale);
  m_log = new QCheckBox(FormText("Logarithmic"), scale);
  m_logBase = NewNumberBox(scale);
  m_logBase->setToolTip(FormText("Logarithm base"));
  m_inverted = new QCheckBox(FormText("Invert"), scale);
  scaleGrid->addWidget(m_auto, 0, 0, 1, 2);
  scaleGrid->addWidget(m_minAuto, 1, 0);
  scaleGrid->addWidget(m_min, 1, 1);
  scaleGrid->addWidget(m_maxAuto, 2, 0);
  scaleGrid->addWidget(m_max, 2, 1);
  scaleGrid->addWidget(m_log, 3, 0);
  scaleGrid->addWidget(m_logBase, 3, 1);
  scaleGrid->addWidget(m_inverted, 4, 0, 1, 2);
  scaleGrid->setRowStretch(5, 1);
  axisLayout->addWidget(scale, 0, 1, 2, 1);
  pages->addTab(axisPage, FormText("Axis"));
  // Each of these checks changes which scale boxes can be edited, so every toggle re-runs
  // UpdateEnabled.
  for (QCheckBox* c : {m_auto, m_minAuto, m_maxAuto, m_log})
    connect(c, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });

  // ---- Labels
  auto* labels = new QWidget(pages);
  auto* labelsLayout = new QGridLayout(labels);
  m_labelFlags = new QListWidget(labels);
  // The item order must match TLabelFlag (lfShow to lfOtherSide), because ReadAxis and
  // WriteControls find each flag by that index.
  for (const char* text : {"Show labels", "First label is rounded", "Show first and last labels", "Multiline labels",
                           "Alternate labels", "Other side"}) {
    auto* item = new QListWidgetItem(FormText(text), m_labelFlags);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  // Leaves room for the six flag rows plus one, i.e. seven row heights, so no flag is scrolled out
  // of view.
  m_labelFlags->setMinimumHeight(m_labelFlags->sizeHintForRow(0) * (lfCount + 1));
  labelsLayout->addWidget(m_labelFlags, 0, 0);
  auto* labelsForm = new QFormLayout;
  m_labelsSize = NewSpin(labels, 0, 1000);
  m_labelsSeparation = NewSpin(labels, 0, 100);
  m_labelsAngle = NewSpin(labels, 0, 360);
  m_format = new QLineEdit(labels);
  labelsForm->addRow(FormText("Margin (0=auto)"), m_labelsSize);
  labelsForm->addRow(FormText("Minimal range,%"), m_labelsSeparation);
  labelsForm->addRow(FormText("Rotation angle"), m_labelsAngle);
  labelsForm->addRow(FormText("Values format"), m_format);
  m_labelKind = new QComboBox(labels);
  // The current index is cast directly to and from TAxisLabelKind, so the item order has to match
  // that enum's values.
  for (const char* kind : {"As the graphs are", "Numbers", "Dates and times"}) m_labelKind->addItem(FormText(kind));
  labelsForm->addRow(FormText("Labels show"), m_labelKind);
  m_timeFormat = new QLineEdit(labels);
  m_timeFormat->setPlaceholderText(QStringLiteral("yyyy-MM-dd HH:mm"));
  labelsForm->addRow(FormText("Date format (empty: to suit the step)"), m_timeFormat);
  labelsLayout->addLayout(labelsForm, 0, 1);
  auto* labelsFontBox = new QGroupBox(FormText("Font"), labels);
  auto* labelsFontLayout = new QVBoxLayout(labelsFontBox);
  m_labelsFont = NewFontRow(labelsFontBox);
  labelsFontLayout->addWidget(m_labelsFont);
  labelsLayout->addWidget(labelsFontBox, 1, 0, 1, 2);
  labelsLayout->setRowStretch(2, 1);
  pages->addTab(labels, FormText("Labels"));

  // ---- Grid
  auto* gridPage = new QWidget(pages);
  auto* gridLayout = new QGridLayout(gridPage);
  // Builds one pen group with one extra labelled control. The extra boxes are created without a
  // parent, so the lambda moves each one into its group before adding the row and placing the
  // group at row and column.
  auto pen = [&](const char* caption, const char* extra, QWidget* extraBox, int row, int column) {
    auto* g = new TPenGroup(FormText(caption), 255, gridPage);
    extraBox->setParent(g);
    g->AddRow(FormText(extra), extraBox);
    gridLayout->addWidget(g, row, column);
    return g;
  };
  // Created with no parent; pen() moves it into the "Inner ticks" group.
  m_innerLength = NewSpin(nullptr, 0, 255);
  m_innerTicks = pen("Inner ticks", "Size", m_innerLength, 0, 0);
  m_tickLength = NewSpin(nullptr, 0, 255);
  m_ticks = pen("Outer ticks", "Size", m_tickLength, 0, 1);
  m_minorLength = NewSpin(nullptr, 0, 255);
  m_minorTicks = pen("Minor ticks", "Size", m_minorLength, 0, 2);
  // The assignment is an argument, so m_increment is already set when pen() runs and when the
  // tooltip is set below.
  m_grid = pen("Major grid", "Step", m_increment = NewNumberBox(nullptr), 1, 0);
  m_increment->setToolTip(FormText("0 = automatic"));
  m_minorCount = NewSpin(nullptr, 0, 100);
  m_minorGrid = pen("Minor grid", "Count", m_minorCount, 1, 1);
  gridLayout->setRowStretch(2, 1);
  pages->addTab(gridPage, FormText("Grid"));

  // Parented to the dialog itself and placed at the left of the bottom button row, not on a page.
  m_visible = new QCheckBox(FormText("Visible"), this);
  // Preview is wanted here. The Templates button inserts a chosen preset into the title text box.
  layout->addLayout(MakeButtonRow(true, m_visible, NewTemplatesButton(m_titleText)));
  // Must come last, because it reads the axis into every control created above, m_visible
  // included.
  ReadAxis();
}

// Runs the dialog modally on the stack; true only when it was closed with OK.
bool TwndFormatAxis::Execute(TChart& chart, TChartAxis& axis, const TFormatContext& context, QWidget* parent) {
  TwndFormatAxis dlg(chart, axis, context, parent);
  return dlg.exec() == QDialog::Accepted;
}

void TwndFormatAxis::ReadAxis() {
  const TChartAxis& a = m_axis;
  m_visible->setChecked(a.Visible);
  m_titleFont->SetFont(a.Title.Font);
  SetBoxLines(m_titleText, SplitCaptionLines(a.Title.Caption));
  m_titleVisible->setChecked(a.Title.Visible);
  m_titleSize->setValue(a.Title.Size);
  m_titleAngle->setValue(a.Title.Angle);

  m_line->SetPen(a.AxisPen);
  // The axis keeps positions as doubles, but the spins hold integers, so lround picks the nearest
  // one (12.5 shows as 13). OK then writes the integer back.
  m_position->setValue(static_cast<int>(std::lround(a.PositionPercent)));
  m_end->setValue(static_cast<int>(std::lround(a.EndPosition)));
  m_start->setValue(static_cast<int>(std::lround(a.StartPosition)));
  m_auto->setChecked(a.Automatic());
  m_minAuto->setChecked(a.AutomaticMinimum);
  m_maxAuto->setChecked(a.AutomaticMaximum);
  // An automatic end shows where the axis is now (as the limits dialog does),
  // so that unticking it keeps the view.
  double shownMin = a.Minimum, shownMax = a.Maximum;
  // ShownRange may be empty or may return false; the stored limits are shown then. When it
  // succeeds it overwrites both ends, so any manual end is put back from the axis. Example:
  // minimum automatic, maximum manual at 10, shown range 0..12, so the boxes read 0 and 10.
  if ((a.AutomaticMinimum || a.AutomaticMaximum) && m_context.ShownRange &&
      m_context.ShownRange(a, shownMin, shownMax)) {
    if (!a.AutomaticMinimum) shownMin = a.Minimum;
    if (!a.AutomaticMaximum) shownMax = a.Maximum;
  }
  SetNumber(m_min, shownMin);
  SetNumber(m_max, shownMax);
  m_log->setChecked(a.Logarithmic);
  SetNumber(m_logBase, a.LogarithmicBase);
  m_inverted->setChecked(a.Inverted);

  // Listed in TLabelFlag order, to line up with the list items built in the constructor.
  const bool flags[lfCount] = {a.Labels, a.RoundFirstLabel, a.LabelsOnAxis, a.LabelsMultiLine, a.LabelsAlternate,
                               a.OtherSide};
  // Uses the same index order as the list items, so each box shows its own flag.
  for (int i = 0; i < lfCount; ++i) m_labelFlags->item(i)->setCheckState(flags[i] ? Qt::Checked : Qt::Unchecked);
  m_labelsSize->setValue(a.LabelsSize);
  m_labelsSeparation->setValue(a.LabelsSeparation);
  m_labelsAngle->setValue(a.LabelsAngle);
  m_labelsFont->SetFont(a.LabelsFont);
  m_format->setText(QString::fromStdString(a.AxisValuesFormat));
  m_labelKind->setCurrentIndex(static_cast<int>(a.LabelKind));
  m_timeFormat->setText(QString::fromStdString(a.TimeFormat));

  m_innerTicks->SetPen(a.TicksInner);
  m_innerLength->setValue(a.TickInnerLength);
  m_ticks->SetPen(a.Ticks);
  m_tickLength->setValue(a.TickLength);
  m_minorGrid->SetPen(a.MinorGrid);
  m_minorCount->setValue(a.MinorTickCount);
  m_grid->SetPen(a.Grid);
  SetNumber(m_increment, a.Increment);
  m_minorTicks->SetPen(a.MinorTicks);
  m_minorLength->setValue(a.MinorTickLength);
  // setChecked emits toggled only when the state changes, so an unchanged check would leave the
  // enabled states untouched without this call.
  UpdateEnabled();
}

// "Auto" disables both end checks and both boxes. Otherwise each box is editable only while its
// own automatic check is off. The log base is editable only while Logarithmic is ticked.
void TwndFormatAxis::UpdateEnabled() {
  const bool manual = !m_auto->isChecked();
  m_minAuto->setEnabled(manual);
  m_maxAuto->setEnabled(manual);
  m_min->setEnabled(manual && !m_minAuto->isChecked());
  m_max->setEnabled(manual && !m_maxAuto->isChecked());
  m_logBase->setEnabled(m_log->isChecked());
}

// Page 0 is the Title page. The base calls this on each page change and once at the first showing.
void TwndFormatAxis::PageShown(int index) {
  if (index == 0) m_titleText->setFocus();
}

// Works on a copy of the axis limits, never the axis itself. The auto flags are set the same way
// WriteControls will set them, and the step is marked automatic because it is checked on its own
// below. Only manual ends are parsed. Each refusal switches to the box's page and returns false,
// so nothing is written.
bool TwndFormatAxis::CheckControls() {
  const bool automatic = m_auto->isChecked();
  TAxisLimits l = ReadAxisLimits(m_axis);
  l.AutoMin = automatic || m_minAuto->isChecked();
  l.AutoMax = automatic || m_maxAuto->isChecked();
  l.AutoStep = true;
  // The structured binding copies the box and the auto flag but holds a pointer to l.Min or l.Max,
  // so the parsed value lands in l.
  for (auto [box, isAuto, value] : {std::tuple{m_min, l.AutoMin, &l.Min}, std::tuple{m_max, l.AutoMax, &l.Max}}) {
    if (isAuto) continue;
    *value = NumberOf(box, std::nan(""));
    if (!std::isfinite(*value))
      return Refuse(box, TxtFmt("ParamErr_WrongFloat", {box->text().trimmed().toStdString()}));
  }
  // An empty fault text means the limits are acceptable. Otherwise the fault is a text key; it is
  // translated and shown at the maximum box.
  if (const std::string fault = AxisLimitsFault(l); !fault.empty()) return Refuse(m_max, Txt(fault));
  // Written as !(base > 1) so that a NaN from unreadable text is refused too, along with bases of
  // 1 or below.
  if (m_log->isChecked() && !(NumberOf(m_logBase, std::nan("")) > 1)) return Refuse(m_logBase, Txt("TChart_LogBase"));
  // Equal ends are refused too: start 50 and end 50 fails.
  if (m_start->value() >= m_end->value()) return Refuse(m_start, Txt("TChart_AxisEnds"));
  const double step = NumberOf(m_increment, std::nan(""));
  if (!std::isfinite(step))
    return Refuse(m_increment, TxtFmt("ParamErr_WrongFloat", {m_increment->text().trimmed().toStdString()}));
  // Zero is allowed and, per the tooltip, means an automatic step.
  if (step < 0) return Refuse(m_increment, Txt("TChart_NegativeStep"));
  return true;
}

// The base calls this only after CheckControls passed. Pens and fonts pass the axis's current
// value to MergeInto and store what it returns.
void TwndFormatAxis::WriteControls() {
  TChartAxis& a = m_axis;
  // Reads the check state of the list item at a TLabelFlag index.
  auto flag = [this](int i) { return m_labelFlags->item(i)->checkState() == Qt::Checked; };
  a.Visible = m_visible->isChecked();
  a.Title.Visible = m_titleVisible->isChecked();
  a.Title.Caption = JoinCaptionLines(BoxLines(m_titleText));
  a.Title.Font = m_titleFont->MergeInto(a.Title.Font);
  a.Title.Size = m_titleSize->value();
  a.Title.Angle = m_titleAngle->value();
  a.Labels = flag(lfShow);
  a.RoundFirstLabel = flag(lfRoundFirst);
  a.LabelsOnAxis = flag(lfOnAxis);
  a.LabelsMultiLine = flag(lfMultiLine);
  a.LabelsAlternate = flag(lfAlternate);
  a.OtherSide = flag(lfOtherSide);
  a.LabelsSize = m_labelsSize->value();
  a.LabelsAngle = m_labelsAngle->value();
  a.LabelsSeparation = m_labelsSeparation->value();
  a.LabelsFont = m_labelsFont->MergeInto(a.LabelsFont);
  a.AxisValuesFormat = m_format->text().toStdString();
  // currentIndex is -1 when no item is current, and max clamps that to the first kind.
  a.LabelKind = static_cast<TAxisLabelKind>(std::max(0, m_labelKind->currentIndex()));
  // The date format is trimmed, so blanks alone count as an empty format; the values format is
  // stored exactly as typed.
  a.TimeFormat = m_timeFormat->text().trimmed().toStdString();
  a.Grid = m_grid->MergeInto(a.Grid);
  a.Ticks = m_ticks->MergeInto(a.Ticks);
  a.TickLength = m_tickLength->value();
  a.TicksInner = m_innerTicks->MergeInto(a.TicksInner);
  a.TickInnerLength = m_innerLength->value();
  a.MinorGrid = m_minorGrid->MergeInto(a.MinorGrid);
  a.MinorTickCount = m_minorCount->value();
  a.MinorTicks = m_minorTicks->MergeInto(a.MinorTicks);
  a.MinorTickLength = m_minorLength->value();
  a.AxisPen = m_line->MergeInto(a.AxisPen);
  a.PositionPercent = m_position->value();
  a.EndPosition = m_end->value();
  a.StartPosition = m_start->value();
  // "Auto" makes both ends automatic; without it each end follows its own check.
  const bool automatic = m_auto->isChecked();
  a.AutomaticMinimum = automatic || m_minAuto->isChecked();
  a.AutomaticMaximum = automatic || m_maxAuto->isChecked();
  // An end left automatic keeps what the axis holds, not the range shown.
  if (!a.AutomaticMinimum) a.Minimum = NumberOf(m_min, a.Minimum);
  if (!a.AutomaticMaximum) a.Maximum = NumberOf(m_max, a.Maximum);
  a.Logarithmic = m_log->isChecked();
  const double base = NumberOf(m_logBase, a.LogarithmicBase);
  // A base that is not finite or not above 1 leaves the axis's base as it was.
  if (base > 1 && std::isfinite(base)) a.LogarithmicBase = base;
  a.Inverted = m_inverted->isChecked();
  const double step = NumberOf(m_increment, a.Increment);
  // A negative or non-finite step leaves the axis's increment as it was.
  if (step >= 0 && std::isfinite(step)) a.Increment = step;
}

}  // namespace curvella::ui

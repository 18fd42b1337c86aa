/*
 * Edits the line pen, markers and legend entry of one or more line series. The controls show the
 * first series' format. WriteControls writes the same settings into every series in m_lines. The
 * base dialog gets a command maker that captures the chart and a copy of the series list.
 */
#include "ui/dialogs/format_graph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/chart/chart.h"
#include "core/chart/line_series.h"
#include "ui/controls/color_button.h"
#include "ui/controls/form_text.h"
#include "ui/controls/pen_group.h"

namespace curvella::ui {

// The base class is built before m_lines, so the lambda copies lines before the member's
// initialiser moves them away.
TwndFormatGraph::TwndFormatGraph(TChart& chart, std::vector<TLineSeries*> lines, const TFormatContext& context,
                                 QWidget* parent)
    : TFormatDialog("FormatGraph", chart, context,
                    [&chart, lines] { return std::make_unique<TChartFormatCommand>(chart, lines); }, parent),
      m_lines(std::move(lines)) {
  setObjectName(QStringLiteral("wndFormatGraph"));
  setWindowTitle(FormText("Line properties"));
  auto* layout = new QVBoxLayout(this);
  m_line = new TPenGroup(FormText("Line"), 255, this);
  layout->addWidget(m_line);

  m_markers = new QGroupBox(FormText("Markers"), this);
  m_markers->setCheckable(true);
  auto* markersLayout = new QVBoxLayout(m_markers);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  m_style = new QComboBox(m_markers);
  // The item index doubles as the TPointerStyle ordinal, both when loading and in WriteControls.
  for (const char* s : {"Square", "Circle", "Triangle 1", "Triangle 2", "Cross", "Cross diagonal", "Star", "Rhomb",
                        "Point"})
    m_style->addItem(FormText(s));
  form->addRow(FormText("Style"), m_style);
  m_width = NewSpin(m_markers, 1, 50);
  m_height = NewSpin(m_markers, 1, 50);
  form->addRow(FormText("W:"), m_width);
  form->addRow(FormText("H:"), m_height);
  m_color = new TKavColorButton(m_markers);
  form->addRow(FormText("Color"), m_color);
  markersLayout->addLayout(form);
  m_frame = new TPenGroup(FormText("Frame"), 255, m_markers);
  markersLayout->addWidget(m_frame);
  layout->addWidget(m_markers);
  m_showInLegend = new QCheckBox(FormText("Show in legend"), this);
  layout->addWidget(m_showInLegend);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow(true));

  // With no series the controls stay at their defaults; Execute never gets this far with an empty
  // list.
  if (m_lines.empty()) return;
  const TSeriesFormat& f = m_lines.front()->Format();
  TChartPen pen = f.LinePen;
  pen.Color = f.Color;  // the line is drawn in the series colour
  m_line->SetPen(pen);
  m_markers->setChecked(f.Pointer.Visible);
  const int style = static_cast<int>(f.Pointer.Style);
  // A style ordinal beyond the listed items shows item 0.
  m_style->setCurrentIndex(style < m_style->count() ? style : 0);
  m_width->setValue(f.Pointer.HorizSize);
  m_height->setValue(f.Pointer.VertSize);
  // A kClDefault marker colour shows the series colour instead; both facts are kept for
  // WriteControls.
  m_colorWasDefault = f.Pointer.Color == kClDefault;
  m_colorShown = m_colorWasDefault ? f.Color : f.Pointer.Color;
  m_color->SetColor(m_colorShown);
  m_frame->SetPen(f.Pointer.Frame);
  m_showInLegend->setChecked(f.ShowInLegend);
}

bool TwndFormatGraph::Execute(TChart& chart, std::vector<TLineSeries*> lines, const TFormatContext& context,
                              QWidget* parent) {
  // An empty list returns false without opening the dialog.
  if (lines.empty()) return false;
  TwndFormatGraph dlg(chart, std::move(lines), context, parent);
  return dlg.exec() == QDialog::Accepted;
}

void TwndFormatGraph::WriteControls() {
  for (TLineSeries* s : m_lines) {
    TSeriesFormat& f = s->Format();
    // The pen's colour becomes the series colour, matching how loading put the series colour into
    // the pen.
    f.LinePen = m_line->MergeInto(f.LinePen);
    f.Color = f.LinePen.Color;
    f.Pointer.Visible = m_markers->isChecked();
    TPointerStyle style = f.Pointer.Style;
    if (OrdinalToEnum<TPointerStyle>(m_style->currentIndex(), style)) f.Pointer.Style = style;
    f.Pointer.HorizSize = m_width->value();
    f.Pointer.VertSize = m_height->value();
    // A marker colour left as shown keeps following the line's colour.
    const TColor chosen = m_color->Color();
    // Example: the marker colour is kClDefault and the series is red, so red is shown. If red is
    // left, kClDefault is stored again; if blue is picked, blue is stored. A marker colour that
    // was never default is always stored as chosen.
    f.Pointer.Color = m_colorWasDefault && chosen == m_colorShown ? kClDefault : chosen;
    f.Pointer.Frame = m_frame->MergeInto(f.Pointer.Frame);
    f.ShowInLegend = m_showInLegend->isChecked();
  }
}

}  // namespace curvella::ui

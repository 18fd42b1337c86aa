/*
 * Edits a chart legend on two pages: General for order, symbols, background, frame, shadow and
 * divider, and Additional for position, font and title lines. ReadLegend loads every control once
 * at construction. UpdateEnabled keeps the fine-only and position controls enabled to match the
 * checked buttons. WriteControls copies the controls back into the legend, with the position going
 * through a TLegendPosition. EditGradient asks the base for its undo command before the gradient
 * dialog writes into the legend's own gradient.
 */
#include "ui/dialogs/format_legend.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/chart/chart.h"
#include "core/chart/format_edit.h"
#include "ui/controls/color_button.h"
#include "ui/controls/font_row.h"
#include "ui/controls/form_text.h"
#include "ui/controls/pen_group.h"
#include "ui/controls/shadow_group.h"
#include "ui/dialogs/format_gradient.h"

namespace curvella::ui {

namespace {

// Two exclusive buttons in a row of their own.
QHBoxLayout* Pair(QWidget* parent, QRadioButton*& a, const char* textA, QRadioButton*& b, const char* textB) {
  // The button group is owned by parent, and the two buttons are exclusive within it. The returned
  // row is not installed yet; the caller must add it to a layout.
  auto* row = new QHBoxLayout;
  auto* group = new QButtonGroup(parent);
  a = new QRadioButton(FormText(textA), parent);
  b = new QRadioButton(FormText(textB), parent);
  group->addButton(a);
  group->addButton(b);
  row->addWidget(a);
  row->addWidget(b);
  row->addStretch(1);
  return row;
}

}  // namespace

// The command maker captures the chart and legend by reference, so both must outlive any command
// it makes.
TwndFormatLegend::TwndFormatLegend(TChart& chart, TChartLegend& legend, const TFormatContext& context,
                                   QWidget* parent)
    : TFormatDialog("FormatLegend", chart, context,
                    [&chart, &legend] { return std::make_unique<TChartFormatCommand>(chart, legend); }, parent),
      m_legend(legend) {
  setObjectName(QStringLiteral("wndFormatLegend"));
  setWindowTitle(FormText("Legend Format"));
  auto* layout = new QVBoxLayout(this);
  QTabWidget* pages = NewPages();
  layout->addWidget(pages);

  // ---- General
  auto* general = new QWidget(pages);
  auto* g = new QGridLayout(general);
  auto* kind = new QGroupBox(FormText("View"), general);
  auto* kindLayout = new QVBoxLayout(kind);
  kindLayout->addLayout(Pair(kind, m_preorder, "Preorder", m_postorder, "Postorder"));
  kindLayout->addLayout(Pair(kind, m_textLeft, "Text at left", m_textRight, "Text at right"));
  auto* styleGroup = new QButtonGroup(kind);
  m_simple = new QRadioButton(FormText("Simple legend - text only"), kind);
  m_fine = new QRadioButton(FormText("Fine legend - frame, shadow, background"), kind);
  styleGroup->addButton(m_simple);
  styleGroup->addButton(m_fine);
  kindLayout->addWidget(m_simple);
  kindLayout->addWidget(m_fine);
  g->addWidget(kind, 0, 0);

  auto* back = new QGroupBox(FormText("Background"), general);
  auto* backForm = new QFormLayout(back);
  backForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  m_symbolWidth = NewSpin(back, 0, 200);
  m_transparency = NewSpin(back, 0, 100);
  m_transparency->setSuffix(QStringLiteral(" %"));
  m_color = new TKavColorButton(back);
  m_gradientButton = new QPushButton(FormText("Gradient..."), back);
  m_gradientButton->setAutoDefault(false);
  backForm->addRow(FormText("Symbol length"), m_symbolWidth);
  backForm->addRow(FormText("Transpar."), m_transparency);
  backForm->addRow(FormText("Color"), m_color);
  backForm->addRow(m_gradientButton);
  g->addWidget(back, 0, 1);

  m_frame = new TPenGroup(FormText("Frame"), 255, general);
  auto* shapeRow = new QWidget(m_frame);
  auto* shapeLayout = Pair(shapeRow, m_simpleFrame, "Simple frame", m_curvedFrame, "Curved frame");
  shapeLayout->setContentsMargins(0, 0, 0, 0);
  // Zero margins let the shape row line up with the pen group's other rows.
  shapeRow->setLayout(shapeLayout);
  m_frame->AddRow(shapeRow);
  g->addWidget(m_frame, 1, 0);
  m_shadow = new TShadowGroup(FormText("Shadow"), general);
  // The shadow group spans rows 1 and 2 of column 1, beside the frame and divider groups.
  g->addWidget(m_shadow, 1, 1, 2, 1);
  m_divider = new TPenGroup(FormText("Divider"), 255, general);
  m_spacing = NewSpin(m_divider, 0, 100);
  m_divider->AddRow(FormText("Interval"), m_spacing);
  g->addWidget(m_divider, 2, 0);
  // The stretch in row 3 keeps the groups packed at the top.
  g->setRowStretch(3, 1);
  pages->addTab(general, FormText("General"));
  // Only m_simple is connected; m_simple and m_fine share an exclusive group, so checking m_fine
  // also toggles m_simple.
  connect(m_simple, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  connect(m_frame, &QGroupBox::toggled, this, [this] { UpdateEnabled(); });
  connect(m_gradientButton, &QPushButton::clicked, this, &TwndFormatLegend::EditGradient);

  // ---- Additional
  auto* more = new QWidget(pages);
  auto* m = new QGridLayout(more);
  auto* placeBox = new QGroupBox(FormText("Position"), more);
  auto* placeLayout = new QGridLayout(placeBox);
  m_place = new QButtonGroup(placeBox);
  const char* places[] = {"At left", "At top", "At right", "At bottom", "Custom"};
  // Button ids 0 to 4 follow the places array, and WriteControls casts the checked id straight to
  // TLegendPlace, so this order must match that enum.
  for (int i = 0; i < 5; ++i) {
    auto* b = new QRadioButton(FormText(places[i]), placeBox);
    m_place->addButton(b, i);
    placeLayout->addWidget(b, i, 0);
  }
  auto* placeForm = new QFormLayout;
  m_top = NewSpin(placeBox, -10000, 10000);
  m_left = NewSpin(placeBox, -10000, 10000);
  m_margin = NewSpin(placeBox, 0, 1000);
  m_topPos = NewSpin(placeBox, 0, 100);
  placeForm->addRow(FormText("Top"), m_top);
  placeForm->addRow(FormText("Left"), m_left);
  placeForm->addRow(FormText("Margin (0=auto)"), m_margin);
  placeForm->addRow(FormText("Place,%"), m_topPos);
  // The spin box form spans all five button rows in column 1.
  placeLayout->addLayout(placeForm, 0, 1, 5, 1);
  m->addWidget(placeBox, 0, 0);
  // idToggled fires for the button going off and for the one coming on; UpdateEnabled reads
  // checkedId, so either call leaves the right state.
  connect(m_place, &QButtonGroup::idToggled, this, [this] { UpdateEnabled(); });
  auto* textBox = new QGroupBox(FormText("Title"), more);
  auto* textLayout = new QVBoxLayout(textBox);
  m_font = NewFontRow(textBox);
  textLayout->addWidget(m_font);
  m_text = new QPlainTextEdit(textBox);
  m_text->setTabChangesFocus(true);
  WatchTextBox(m_text);
  textLayout->addWidget(m_text, 1);
  m->addWidget(textBox, 1, 0);
  m->setRowStretch(1, 1);
  pages->addTab(more, FormText("Additional"));

  m_visible = new QCheckBox(FormText("Visible"), this);
  layout->addLayout(MakeButtonRow(true, m_visible));
  // ReadLegend runs last because it touches every control built above.
  ReadLegend();
}

bool TwndFormatLegend::Execute(TChart& chart, TChartLegend& legend, const TFormatContext& context, QWidget* parent) {
  TwndFormatLegend dlg(chart, legend, context, parent);
  return dlg.exec() == QDialog::Accepted;
}

QRadioButton* TwndFormatLegend::PlaceButton(int place) const {
  // QButtonGroup::button returns nullptr for an id outside 0 to 4.
  return static_cast<QRadioButton*>(m_place->button(place));
}

void TwndFormatLegend::ReadLegend() {
  const TChartLegend& l = m_legend;
  m_visible->setChecked(l.Visible);
  (l.Inverted ? m_postorder : m_preorder)->setChecked(true);
  (l.Symbol.Position == TLegendSymbolPosition::spRight ? m_textLeft : m_textRight)->setChecked(true);
  (l.Transparent ? m_simple : m_fine)->setChecked(true);
  m_symbolWidth->setValue(l.Symbol.Width);
  m_transparency->setValue(l.Transparency);
  m_color->SetColor(l.Color);
  m_frame->SetPen(l.Frame);
  (l.ShapeStyle == TShapeStyle::fosRoundRectangle ? m_curvedFrame : m_simpleFrame)->setChecked(true);
  m_shadow->SetShadow(l.Shadow);
  m_divider->SetPen(l.DividingLines);
  m_spacing->setValue(l.VertSpacing);
  const TLegendPosition p = ReadLegendPosition(l);
  // The stored place ordinal picks the button with that id.
  m_place->button(static_cast<int>(p.Place))->setChecked(true);
  m_top->setValue(p.Top);
  m_left->setValue(p.Left);
  LimitPlaceBox(m_top, m_context.ChartSize.height());
  LimitPlaceBox(m_left, m_context.ChartSize.width());
  m_margin->setValue(p.Margin);
  m_topPos->setValue(p.TopPos);
  m_font->SetFont(l.Font);
  SetBoxLines(m_text, l.TitleLines);
  // A final call is needed because setChecked on an already checked button emits no toggled
  // signal, so the enabled states might not have been updated.
  UpdateEnabled();
}

void TwndFormatLegend::UpdateEnabled() {
  const bool fine = m_fine->isChecked();
  // These controls matter only for the fine style.
  for (QWidget* w : std::initializer_list<QWidget*>{m_gradientButton, m_transparency, m_color, m_frame, m_shadow})
    w->setEnabled(fine);
  // Custom enables Top and Left; the other places use Margin and the place percentage instead.
  const bool custom = m_place->checkedId() == static_cast<int>(TLegendPlace::Custom);
  m_top->setEnabled(custom);
  m_left->setEnabled(custom);
  m_margin->setEnabled(!custom);
  m_topPos->setEnabled(!custom);
}

void TwndFormatLegend::PageShown(int index) {
  // Page 1 is Additional, which holds the title text box.
  if (index == 1) m_text->setFocus();
}

void TwndFormatLegend::EditGradient() {
  // The undo copy is taken first because the gradient dialog writes straight into
  // m_legend.Gradient. Cancel and Undo then cover the gradient as well.
  EnsureCommand();
  TwndFormatGradient::Execute(m_chart, m_legend.Gradient, this);
}

void TwndFormatLegend::WriteControls() {
  TChartLegend& l = m_legend;
  l.Visible = m_visible->isChecked();
  l.Inverted = m_postorder->isChecked();
  l.Symbol.Position = m_textLeft->isChecked() ? TLegendSymbolPosition::spRight : TLegendSymbolPosition::spLeft;
  l.Transparent = m_simple->isChecked();
  l.Symbol.Width = m_symbolWidth->value();
  l.Transparency = m_transparency->value();
  l.Color = m_color->Color();
  l.Frame = m_frame->MergeInto(l.Frame);
  l.ShapeStyle = m_curvedFrame->isChecked() ? TShapeStyle::fosRoundRectangle : TShapeStyle::fosRectangle;
  l.Shadow = m_shadow->Shadow();
  l.DividingLines = m_divider->MergeInto(l.DividingLines);
  l.VertSpacing = m_spacing->value();
  TLegendPosition p;
  // A checkedId of -1 (no place checked) becomes place 0.
  p.Place = static_cast<TLegendPlace>(std::max(0, m_place->checkedId()));
  p.Top = m_top->value();
  p.Left = m_left->value();
  p.Margin = m_margin->value();
  p.TopPos = m_topPos->value();
  WriteLegendPosition(l, p);
  l.Font = m_font->MergeInto(l.Font);
  // The single font row is merged into both the legend font and the title font.
  l.TitleFont = m_font->MergeInto(l.TitleFont);
  l.TitleLines = BoxLines(m_text);
}

}  // namespace curvella::ui

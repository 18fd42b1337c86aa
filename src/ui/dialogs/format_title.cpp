/*
 * Edits one chart title (the title, subtitle, foot or subfoot) on two pages: General for font,
 * alignment and text, and Additional for position, background, shadow and frame. The window
 * caption text key is chosen by which of the chart's titles was passed. For the foot and subfoot,
 * lines are passed through TitleLinesForBox with m_reversed both when loading and when writing
 * back. ReadTitle loads the controls, UpdateEnabled follows the toggle pairs, and EditGradient
 * takes the undo copy before editing the gradient in place.
 */
#include "ui/dialogs/format_title.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

#include "core/base/texts.h"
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

// Matching is by address against the chart's members; any other title gets the title caption key.
const char* CaptionOf(const TChart& chart, const TChartTitle& title) {
  if (&title == &chart.SubTitle) return "TChart_FmtSubtitle";
  if (&title == &chart.Foot) return "TChart_FmtFoot";
  if (&title == &chart.SubFoot) return "TChart_FmtSubfoot";
  return "TChart_FmtTitle";
}

// A pair of toggle buttons of which exactly one stays down.
void TogglePair(QWidget* parent, QPushButton*& a, const char* textA, QPushButton*& b, const char* textB,
                QLayout* into) {
  // The buttons are checkable and share a QButtonGroup, so once one is down, pressing the other
  // swaps them. autoDefault is off, so Enter does not press them.
  a = new QPushButton(FormText(textA), parent);
  b = new QPushButton(FormText(textB), parent);
  auto* group = new QButtonGroup(parent);
  for (QPushButton* p : {a, b}) {
    p->setCheckable(true);
    p->setAutoDefault(false);
    group->addButton(p);
    into->addWidget(p);
  }
}

// The alignment box's items in the order of TTextAlignment's use here.
constexpr TTextAlignment kAlignments[] = {TTextAlignment::taLeftJustify, TTextAlignment::taCenter,
                                          TTextAlignment::taRightJustify};

}  // namespace

TwndFormatTitle::TwndFormatTitle(TChart& chart, TChartTitle& title, const TFormatContext& context, QWidget* parent)
    : TFormatDialog("FormatTitle", chart, context,
                    [&chart, &title] { return std::make_unique<TChartFormatCommand>(chart, title); }, parent),
      m_title(title),
      m_reversed(&title == &chart.Foot || &title == &chart.SubFoot) {
  setObjectName(QStringLiteral("wndFormatTitle"));
  setWindowTitle(QString::fromStdString(Txt(CaptionOf(chart, title))));
  auto* layout = new QVBoxLayout(this);
  QTabWidget* pages = NewPages();
  layout->addWidget(pages);

  // ---- General
  auto* general = new QWidget(pages);
  auto* g = new QVBoxLayout(general);
  m_font = NewFontRow(general);
  // The alignment box is owned by the font row and sits in the same row.
  m_alignment = new QComboBox(m_font);
  for (const char* a : {"At left", "At center", "At right"}) m_alignment->addItem(FormText(a));
  m_alignment->setToolTip(FormText("Alignment"));
  m_font->AddToRow(m_alignment);
  g->addWidget(m_font);
  m_text = new QPlainTextEdit(general);
  m_text->setTabChangesFocus(true);
  WatchTextBox(m_text);
  g->addWidget(m_text, 1);
  pages->addTab(general, FormText("General"));

  // ---- Additional
  auto* more = new QWidget(pages);
  auto* m = new QGridLayout(more);
  auto* place = new QGroupBox(FormText("Position"), more);
  auto* placeLayout = new QVBoxLayout(place);
  auto* placeButtons = new QHBoxLayout;
  TogglePair(place, m_default, "Default position", m_custom, "Custom position", placeButtons);
  placeLayout->addLayout(placeButtons);
  auto* placeForm = new QFormLayout;
  // Wider than a byte: a title placed further down must not move by opening the dialog.
  m_top = NewSpin(place, 0, 10000);
  m_left = NewSpin(place, 0, 10000);
  placeForm->addRow(FormText("Top"), m_top);
  placeForm->addRow(FormText("Left"), m_left);
  placeLayout->addLayout(placeForm);
  m->addWidget(place, 0, 0);

  auto* look = new QGroupBox(FormText("Background"), more);
  auto* lookLayout = new QVBoxLayout(look);
  auto* lookButtons = new QVBoxLayout;
  TogglePair(look, m_simple, "Simple title - text only", m_fine, "Fine title - frame, shadow, background",
             lookButtons);
  lookLayout->addLayout(lookButtons);
  auto* lookForm = new QFormLayout;
  m_transparency = NewSpin(look, 0, 100);
  m_transparency->setSuffix(QStringLiteral(" %"));
  m_color = new TKavColorButton(look);
  m_gradientButton = new QPushButton(FormText("Grad."), look);
  m_gradientButton->setAutoDefault(false);
  lookForm->addRow(FormText("Transpar."), m_transparency);
  lookForm->addRow(FormText("Color"), m_color);
  lookForm->addRow(m_gradientButton);
  lookLayout->addLayout(lookForm);
  m->addWidget(look, 0, 1);

  m_shadow = new TShadowGroup(FormText("Shadow"), more);
  m->addWidget(m_shadow, 1, 1);
  m_frame = new TPenGroup(FormText("Frame"), 10, more);
  auto* shapes = new QWidget(m_frame);
  auto* shapesLayout = new QHBoxLayout(shapes);
  shapesLayout->setContentsMargins(0, 0, 0, 0);
  auto* shapeGroup = new QButtonGroup(shapes);
  m_simpleFrame = new QRadioButton(FormText("Simple frame"), shapes);
  m_curvedFrame = new QRadioButton(FormText("Curved frame"), shapes);
  shapeGroup->addButton(m_simpleFrame);
  shapeGroup->addButton(m_curvedFrame);
  shapesLayout->addWidget(m_simpleFrame);
  shapesLayout->addWidget(m_curvedFrame);
  m_frame->AddRow(shapes);
  m->addWidget(m_frame, 1, 0);
  m->setRowStretch(2, 1);
  pages->addTab(more, FormText("Additional"));

  // Each pair is exclusive, so watching m_custom and m_simple also catches presses of m_default
  // and m_fine.
  connect(m_custom, &QPushButton::toggled, this, [this] { UpdateEnabled(); });
  connect(m_simple, &QPushButton::toggled, this, [this] { UpdateEnabled(); });
  connect(m_gradientButton, &QPushButton::clicked, this, &TwndFormatTitle::EditGradient);

  m_visible = new QCheckBox(FormText("Visible"), this);
  layout->addLayout(MakeButtonRow(true, m_visible, NewTemplatesButton(m_text)));
  ReadTitle();
}

bool TwndFormatTitle::Execute(TChart& chart, TChartTitle& title, const TFormatContext& context, QWidget* parent) {
  TwndFormatTitle dlg(chart, title, context, parent);
  return dlg.exec() == QDialog::Accepted;
}

void TwndFormatTitle::ReadTitle() {
  const TChartTitle& t = m_title;
  m_visible->setChecked(t.Visible);
  m_font->SetFont(t.Font);
  // Only a matching alignment changes the index; otherwise the combo stays on its first item,
  // which it selected when the items were added.
  for (int i = 0; i < 3; ++i)
    if (kAlignments[i] == t.Alignment) m_alignment->setCurrentIndex(i);
  // Stored lines are converted for display with the reversal flag; WriteControls converts them
  // back with the same flag.
  SetBoxLines(m_text, TitleLinesForBox(t.Lines, m_reversed));
  (t.CustomPosition ? m_custom : m_default)->setChecked(true);
  m_top->setValue(t.Top);
  m_left->setValue(t.Left);
  LimitPlaceBox(m_top, m_context.ChartSize.height());
  LimitPlaceBox(m_left, m_context.ChartSize.width());
  (t.Transparent ? m_simple : m_fine)->setChecked(true);
  m_transparency->setValue(t.Transparency);
  m_color->SetColor(t.Color);
  m_shadow->SetShadow(t.Shadow);
  m_frame->SetPen(t.Frame);
  (t.ShapeStyle == TShapeStyle::fosRoundRectangle ? m_curvedFrame : m_simpleFrame)->setChecked(true);
  // Needed because setChecked on an already checked button emits no toggled signal.
  UpdateEnabled();
}

void TwndFormatTitle::UpdateEnabled() {
  const bool custom = m_custom->isChecked();
  m_top->setEnabled(custom);
  m_left->setEnabled(custom);
  const bool fine = m_fine->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{m_transparency, m_color, m_gradientButton, m_shadow, m_frame})
    w->setEnabled(fine);
}

void TwndFormatTitle::PageShown(int index) {
  // Unlike the legend dialog, the text box is on page 0 (General).
  if (index == 0) m_text->setFocus();
}

void TwndFormatTitle::EditGradient() {
  // EnsureCommand runs first because the gradient dialog writes directly into m_title.Gradient.
  EnsureCommand();
  TwndFormatGradient::Execute(m_chart, m_title.Gradient, this);
}

void TwndFormatTitle::WriteControls() {
  TChartTitle& t = m_title;
  t.Lines = TitleLinesForBox(BoxLines(m_text), m_reversed);
  t.Visible = m_visible->isChecked();
  t.Font = m_font->MergeInto(t.Font);
  // The clamp maps an index of -1 (nothing selected) to left alignment.
  t.Alignment = kAlignments[std::clamp(m_alignment->currentIndex(), 0, 2)];
  t.Frame = m_frame->MergeInto(t.Frame);
  t.ShapeStyle = m_curvedFrame->isChecked() ? TShapeStyle::fosRoundRectangle : TShapeStyle::fosRectangle;
  t.CustomPosition = m_custom->isChecked();
  // With the default position, the stored Top and Left are left unchanged, so switching back to
  // custom later restores them.
  if (t.CustomPosition) {
    t.Top = m_top->value();
    t.Left = m_left->value();
  }
  t.Shadow = m_shadow->Shadow();
  t.Transparent = m_simple->isChecked();
  t.Transparency = m_transparency->value();
  t.Color = m_color->Color();
}

}  // namespace curvella::ui

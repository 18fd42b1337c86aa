/*
 * One dialog for three kinds of chart text. Each constructor points exactly one of m_axis,
 * m_legend and m_note at the element, gives the base an undo-command factory for it, builds the
 * shared controls and loads visibility, font and lines. WriteControls writes back through
 * whichever pointer is set. Axis captions and note text are kept as one string and split into
 * lines for the box, while the legend's title is kept as lines.
 */
#include "ui/dialogs/chart_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/chart/format_edit.h"
#include "ui/controls/font_row.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

namespace {

// The same kind names all three uses, so they share one remembered window place and size.
constexpr const char* kKind = "ChartText";

QString Caption(const char* name) { return QString::fromStdString(Txt(name)); }

}  // namespace

TwndChartText::TwndChartText(TChart& chart, TChartAxis& axis, const TFormatContext& context, QWidget* parent)
    : TFormatDialog(kKind, chart, context,
                    [&chart, &axis] { return std::make_unique<TChartFormatCommand>(chart, axis); }, parent),
      m_axis(&axis) {
  // The bottom axis gets the X title caption; any other axis the Y title caption.
  Build(Caption(&axis == &chart.BottomAxis ? "TChart_TitleX" : "TChart_TitleY"));
  m_visible->setChecked(axis.Title.Visible);
  m_font->SetFont(axis.Title.Font);
  SetBoxLines(m_text, SplitCaptionLines(axis.Title.Caption));
}

TwndChartText::TwndChartText(TChart& chart, TChartLegend& legend, const TFormatContext& context, QWidget* parent)
    : TFormatDialog(kKind, chart, context,
                    [&chart, &legend] { return std::make_unique<TChartFormatCommand>(chart, legend); }, parent),
      m_legend(&legend) {
  Build(Caption("TChart_TitleLegend"));
  m_visible->setChecked(legend.Visible);
  m_font->SetFont(legend.Font);
  SetBoxLines(m_text, legend.TitleLines);
}

TwndChartText::TwndChartText(TChart& chart, TAnnotationTool& note, const TFormatContext& context, QWidget* parent)
    : TFormatDialog(kKind, chart, context,
                    [&chart, &note] { return std::make_unique<TChartFormatCommand>(chart, note); }, parent),
      m_note(&note) {
  Build(Caption("TChart_TitleNote"));
  m_visible->setChecked(note.Active);
  m_font->SetFont(note.Font);
  SetBoxLines(m_text, SplitCaptionLines(note.Text));
}

void TwndChartText::Build(const QString& caption) {
  setObjectName(QStringLiteral("wndChartText"));
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  setMinimumSize(440, 293);
  auto* layout = new QVBoxLayout(this);
  m_font = NewFontRow(this);
  layout->addWidget(m_font);
  m_text = new QPlainTextEdit(this);
  // Tab moves the focus on instead of typing a tab into the text.
  m_text->setTabChangesFocus(true);
  WatchTextBox(m_text);
  layout->addWidget(m_text, 1);
  m_visible = new QCheckBox(FormText("Visible"), this);
  // The templates button inserts its chosen text into this box.
  m_templates = NewTemplatesButton(m_text);
  layout->addLayout(MakeButtonRow(true, m_visible, m_templates));
  const TDialogPlace& place = RememberedDialogPlace(kKind);
  // A remembered size is grown to at least the minimum; 480 by 320 is used when none is known or
  // it is invalid.
  resize(place.Known && place.Size.isValid() ? place.Size.expandedTo(minimumSize()) : QSize(480, 320));
  m_text->setFocus();
}

void TwndChartText::WriteControls() {
  if (m_axis) {
    m_axis->Title.Visible = m_visible->isChecked();
    m_axis->Title.Caption = JoinCaptionLines(BoxLines(m_text));
    // The row's choices are merged into the element's present font rather than replacing it.
    m_axis->Title.Font = m_font->MergeInto(m_axis->Title.Font);
  } else if (m_note) {
    m_note->Active = m_visible->isChecked();
    // Note text is joined with JoinNoteLines, unlike an axis caption, which uses JoinCaptionLines.
    m_note->Text = JoinNoteLines(BoxLines(m_text));
    m_note->Font = m_font->MergeInto(m_note->Font);
  } else if (m_legend) {
    m_legend->Visible = m_visible->isChecked();
    // The legend title takes the lines as they are, without joining.
    m_legend->TitleLines = BoxLines(m_text);
    m_legend->Font = m_font->MergeInto(m_legend->Font);
  }
}

}  // namespace curvella::ui

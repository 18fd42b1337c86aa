/*
 * Builds the row's controls and a sample label and keeps them in step. Each user change redraws
 * the sample and emits Changed. SetFont fills the controls with their signals blocked. MergeInto
 * reads them back, repairs an unusable size and moves the name to the top of the shared recent
 * list.
 */
#include "ui/controls/font_row.h"

#include <QIntValidator>

#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/chart/format_edit.h"
#include "ui/controls/color_button.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

namespace {

QToolButton* Toggle(const QString& letter, QWidget* parent, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setText(letter);
  b->setCheckable(true);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  // At least as wide as high, so the single letter sits in a square button.
  b->setMinimumWidth(b->sizeHint().height());
  return b;
}

QColor ToQ(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

TFontRow::TFontRow(std::vector<std::string>& recent, QWidget* parent) : QWidget(parent), m_recent(recent) {
  setObjectName(QStringLiteral("FontRow"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  m_row = new QHBoxLayout;
  m_row->setSpacing(2);
  outer->addLayout(m_row);

  m_name = new QComboBox(this);
  m_name->setEditable(true);
  // NoInsert keeps typed names out of the list; the typed text is read through currentText.
  m_name->setInsertPolicy(QComboBox::NoInsert);
  m_name->setMinimumContentsLength(14);
  m_name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_name->setToolTip(FormText("Font name"));
  FillNames();
  m_size = new QComboBox(this);
  m_size->setEditable(true);
  m_size->setInsertPolicy(QComboBox::NoInsert);
  for (const char* s : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
    m_size->addItem(QString::fromLatin1(s));
  m_size->setMinimumContentsLength(3);
  // Letters and sizes past the largest never reach the box.
  m_size->setValidator(new QIntValidator(1, kMaxFontSize, m_size));
  m_size->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_size->setToolTip(FormText("Font size"));
  m_bold = Toggle(QStringLiteral("B"), this, FormText("Bold"));
  // The font is taken from each button in turn, so each letter shows only its own style.
  QFont f = m_bold->font();
  f.setBold(true);
  m_bold->setFont(f);
  m_italic = Toggle(QStringLiteral("I"), this, FormText("Italic"));
  f = m_italic->font();
  f.setItalic(true);
  m_italic->setFont(f);
  m_underline = Toggle(QStringLiteral("U"), this, FormText("Underline"));
  f = m_underline->font();
  f.setUnderline(true);
  m_underline->setFont(f);
  m_color = new TKavColorButton(this);
  m_color->setToolTip(FormText("Font color"));
  m_dialog = new QToolButton(this);
  m_dialog->setText(QStringLiteral("..."));
  m_dialog->setToolTip(FormText("Choose font"));
  for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_size, m_bold, m_italic, m_underline, m_color, m_dialog})
    m_row->addWidget(w);
  // Only the name box stretches.
  m_row->setStretch(0, 1);

  m_sample = new QLabel(QStringLiteral("ABC abc 123"), this);
  m_sample->setAlignment(Qt::AlignCenter);
  m_sample->setFrameShape(QFrame::StyledPanel);
  // A large size must grow neither the dialog's height nor its width.
  m_sample->setFixedHeight(m_sample->fontMetrics().height() * 3);
  m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // With the width policy Ignored, this minimum keeps the sample from shrinking below its own
  // text.
  m_sample->setMinimumWidth(m_sample->sizeHint().width());
  outer->addWidget(m_sample);

  auto changed = [this] {
    UpdateSample();
    emit Changed();
  };
  // An editable box also emits currentTextChanged while the user types, so the sample follows each
  // keystroke.
  connect(m_name, &QComboBox::currentTextChanged, this, changed);
  connect(m_size, &QComboBox::currentTextChanged, this, changed);
  for (QToolButton* b : {m_bold, m_italic, m_underline}) connect(b, &QToolButton::toggled, this, changed);
  connect(m_color, &TKavColorButton::ColorChanged, this, changed);
  connect(m_dialog, &QToolButton::clicked, this, [this] { ChooseWithDialog(); });
}

void TFontRow::FillNames() {
  const QString current = m_name->currentText();
  // Without the blocker, clear and addItems would redraw the sample and emit Changed at every
  // step.
  const QSignalBlocker block(m_name);
  m_name->clear();
  for (const std::string& n : m_recent) m_name->addItem(QString::fromStdString(n));
  if (!m_recent.empty()) m_name->insertSeparator(m_name->count());
  m_name->addItems(QFontDatabase::families());
  // Puts back the text that clear wiped, so refilling keeps a name being edited.
  m_name->setEditText(current);
}

void TFontRow::AddToRow(QWidget* widget) { m_row->addWidget(widget); }

void TFontRow::SetFont(const TChartFont& font) {
  {
    // Loading a font must not emit Changed as a user edit would; the sample is redrawn once
    // afterwards.
    const QSignalBlocker b1(m_name), b2(m_size), b3(m_bold), b4(m_italic), b5(m_underline);
    m_name->setEditText(QString::fromStdString(font.Name));
    m_size->setEditText(QString::number(font.Size));
    m_bold->setChecked(font.Bold);
    m_italic->setChecked(font.Italic);
    m_underline->setChecked(font.Underline);
    m_color->SetColor(font.Color);
  }
  UpdateSample();
}

TChartFont TFontRow::MergeInto(const TChartFont& font) {
  bool valid = false;
  TFontRowValues row;
  row.Name = m_name->currentText().trimmed().toStdString();
  row.Size = ParseFontSizeText(m_size->currentText().toStdString(), &valid);
  // Writes the parser's fallback into the box, so it shows the size actually used.
  if (!valid) m_size->setEditText(QString::number(row.Size));
  row.Color = m_color->Color();
  row.Bold = m_bold->isChecked();
  row.Italic = m_italic->isChecked();
  row.Underline = m_underline->isChecked();
  // An empty name keeps the font's own name.
  if (row.Name.empty()) row.Name = font.Name;
  // The list is refilled only when the name is not already first, so writing back the same name
  // again leaves the box untouched.
  if (row.Name != (m_recent.empty() ? std::string() : m_recent.front())) {
    PushRecentFont(m_recent, row.Name);
    FillNames();
  }
  return MergeFontRow(font, row);
}

void TFontRow::UpdateSample() {
  QFont f(m_name->currentText());
  // Text that is no usable size draws at the parser's fallback size.
  f.setPointSize(ParseFontSizeText(m_size->currentText().toStdString()));
  f.setBold(m_bold->isChecked());
  f.setItalic(m_italic->isChecked());
  f.setUnderline(m_underline->isChecked());
  m_sample->setFont(f);
  QPalette p = m_sample->palette();
  p.setColor(QPalette::WindowText, ToQ(m_color->Color()));
  m_sample->setPalette(p);
}

void TFontRow::ChooseWithDialog() {
  bool ok = false;
  // The dialog starts from the sample's font, which holds the row's current settings.
  const QFont chosen = QFontDialog::getFont(&ok, m_sample->font(), this);
  if (!ok) return;
  // These setters emit the controls' signals, so the sample and Changed follow as after user
  // edits; the dialog's strike-out is not taken.
  m_name->setEditText(chosen.family());
  // A font sized in pixels reports a point size of -1, so kFallbackFontSize is used instead.
  m_size->setEditText(QString::number(chosen.pointSize() > 0 ? chosen.pointSize() : kFallbackFontSize));
  m_bold->setChecked(chosen.bold());
  m_italic->setChecked(chosen.italic());
  m_underline->setChecked(chosen.underline());
}

}  // namespace curvella::ui

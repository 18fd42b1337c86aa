/*
 * Builds one graph row of the open-table window: a number label, two column spin boxes, a title
 * field with a button that asks for the title in a prompt, and a delete button. Changing either
 * column regenerates the title from the file name, the columns and the header names, but only
 * until the user edits the title by typing or through the prompt. Deleting is only requested
 * through DeleteRequested; the window confirms and removes the row.
 */
#include "ui/dialogs/open_table_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "core/base/texts.h"
#include "core/model/user_prompts.h"
#include "core/readers/table_reader.h"
#include "core/readers/table_settings.h"
#include "ui/app/qt_prompts.h"

namespace curvella::ui {

namespace {

// A column number with the header's name beside it ("2 flow rate"); typing a
// number is enough.
class TColumnBox : public QSpinBox {
public:
  // names may be null; it is only read, never owned.
  TColumnBox(const std::vector<std::string>* names, QWidget* parent) : QSpinBox(parent), m_names(names) {}

protected:
  // Shows "2 flow rate" when value 2 has a non-empty name at index 1; values with no name, such as
  // 0 or a column past the header, show the bare number.
  QString textFromValue(int value) const override {
    const QString number = QString::number(value);
    if (!m_names || value < 1 || static_cast<size_t>(value) > m_names->size()) return number;
    const std::string& name = (*m_names)[static_cast<size_t>(value) - 1];
    return name.empty() ? number : number + QStringLiteral(" ") + Qs(name);
  }
  int valueFromText(const QString& text) const override { return LeadingNumber(text); }
  // Empty text or text not starting with a digit is Intermediate so the user can keep typing;
  // otherwise only the leading number is checked against the range, so "3 pressure" is Acceptable
  // when 3 is in range.
  QValidator::State validate(QString& text, int&) const override {
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit()) return QValidator::Intermediate;
    const int v = LeadingNumber(t);
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
  }

private:
  static int LeadingNumber(const QString& text) {
    int v = 0, i = 0;
    const QString t = text.trimmed();
    while (i < t.size() && t.at(i).isDigit() && v < 100000) v = v * 10 + t.at(i++).digitValue();
    return v;
  }
  const std::vector<std::string>* m_names;
};

}  // namespace

TfrmOpenTableLine::TfrmOpenTableLine(std::string fileName, int xColumn, int yColumn, IUserPrompts& prompts,
                                     QWidget* parent, const std::vector<std::string>* names)
    : QFrame(parent), m_fileName(std::move(fileName)), m_prompts(prompts), m_names(names) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_number = new QLabel(this);
  m_number->setMinimumWidth(24);
  m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_x = new TColumnBox(names, this);
  m_y = new TColumnBox(names, this);
  // Columns live in one byte; X 0 stands for generated X.
  m_x->setRange(0, kMaxTableColumn);
  // Y has no generated column, so its minimum is 1; setValue clamps a passed 0 up to 1.
  m_y->setRange(1, kMaxTableColumn);
  m_x->setValue(xColumn);
  m_y->setValue(yColumn);
  m_title = new QLineEdit(this);
  m_titleButton = new QToolButton(this);
  m_titleButton->setText(QStringLiteral("…"));
  m_delete = new QToolButton(this);
  m_delete->setText(QStringLiteral("✕"));
  layout->addWidget(m_number);
  layout->addWidget(m_x);
  layout->addWidget(m_y);
  layout->addWidget(m_title, 1);
  layout->addWidget(m_titleButton);
  layout->addWidget(m_delete);

  connect(m_x, &QSpinBox::valueChanged, this, &TfrmOpenTableLine::ColumnsChanged);
  connect(m_y, &QSpinBox::valueChanged, this, &TfrmOpenTableLine::ColumnsChanged);
  // Typing makes the title the user's; programmatic changes do not.
  connect(m_title, &QLineEdit::textEdited, this, [this] { m_autoTitle = false; });
  connect(m_titleButton, &QToolButton::clicked, this, &TfrmOpenTableLine::EnterTitle);
  connect(m_delete, &QToolButton::clicked, this, [this] { emit DeleteRequested(this); });
  // Generates the first title; setText does not emit textEdited, so the title stays automatic.
  ColumnsChanged();
  ApplyTexts();
}

void TfrmOpenTableLine::ApplyTexts() {
  m_title->setToolTip(TxtQ("frmOpenTable_EditHint"));
  m_titleButton->setToolTip(TxtQ("frmOpenTable_EditHint"));
  m_delete->setToolTip(TxtQ("frmOpenTable_ButtonHint"));
}

void TfrmOpenTableLine::SetNumber(int number) { m_number->setText(QString::number(number)); }

std::uint8_t TfrmOpenTableLine::XColumn() const { return static_cast<std::uint8_t>(m_x->value()); }
std::uint8_t TfrmOpenTableLine::YColumn() const { return static_cast<std::uint8_t>(m_y->value()); }
std::string TfrmOpenTableLine::Title() const { return Ss(m_title->text()); }

void TfrmOpenTableLine::ColumnsChanged() {
  // Without names an empty list is passed, so no header names reach the title.
  if (m_autoTitle)
    m_title->setText(Qs(TableGraphTitle(m_fileName, m_x->value(), m_y->value(),
                                        m_names ? *m_names : std::vector<std::string>())));
}

void TfrmOpenTableLine::EnterTitle() {
  const std::optional<std::string> text = m_prompts.InputText(Txt("EnterText_GraphTitle"), Title());
  // Cancelling the prompt keeps the title and its automatic state; any answer, even an empty one,
  // becomes the user's title.
  if (!text) return;
  m_title->setText(Qs(*text));
  m_autoTitle = false;
}

}  // namespace curvella::ui

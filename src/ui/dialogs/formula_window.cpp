/*
 * Builds and runs the formula window: a fixed-width code editor, a range frame and a Check button
 * above the dialog buttons. The code is stored with CR LF in TFormulaParams and shown with plain
 * line breaks in the editor, and EditorText and CodeText convert between the two. OK goes through
 * accept, which checks the range, then the code through CodeIsValid, then passes the candidate
 * record to the optional apply callable. Only when all three agree is the record stored in
 * m_params and the window closed. ShowFormulaAdd and ShowFormulaEdit run the window modally and
 * copy the confirmed record back to the caller.
 */
#include "ui/dialogs/formula_window.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "core/calc/string_calc.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"
#include "ui/controls/range_frame.h"

namespace curvella::ui {

namespace {

constexpr const char* kHelpTopic = "add-formula.html";

// Kept while the program runs, not saved.
QSize g_lastSize;

// The code is kept with CR LF line ends, the editor shows plain line breaks.
QString EditorText(const std::string& code) {
  QString text = Qs(code);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

TwndFormula::TwndFormula(TMode mode, const TFormulaParams& params, IWindowPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_params(params), m_prompts(prompts) {
  setObjectName(QStringLiteral("wndFormula"));
  setWindowTitle(TxtQ(mode == TMode::Add ? "FormulaEditor_Add" : "FormulaEditor_Edit"));
  auto* layout = new QVBoxLayout(this);

  m_code = new QPlainTextEdit(this);
  m_code->setObjectName(QStringLiteral("memoCode"));
  m_code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_code->setPlainText(EditorText(params.Code));
  layout->addWidget(m_code, 1);

  auto* rangeGroup = new QGroupBox(FormText("Range"), this);
  auto* rangeLayout = new QVBoxLayout(rangeGroup);
  m_range = new TFrameRangeParams(rangeGroup);
  m_range->SetRange(params.Range);
  rangeLayout->addWidget(m_range);
  layout->addWidget(rangeGroup);

  auto* bottom = new QHBoxLayout;
  m_check = new QPushButton(FormText("Check"), this);
  m_check->setObjectName(QStringLiteral("btnCheck"));
  m_check->setToolTip(FormText("Check formula"));
  // Not auto-default, so the Check button never becomes the dialog's default button when it gets
  // focus.
  m_check->setAutoDefault(false);
  connect(m_check, &QPushButton::clicked, this, &TwndFormula::CheckCode);
  bottom->addWidget(m_check);
  bottom->addStretch(1);
  // The box is expected to hold a Help button, because its click is connected on the next line.
  auto* buttons = MakeDialogButtons(this, true);
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [] { OpenHelpTopic(kHelpTopic); });
  bottom->addWidget(buttons);
  layout->addLayout(bottom);

  // Enter alone is a new line in the code; with Ctrl it confirms.
  for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
    connect(new QShortcut(key, this), &QShortcut::activated, this, &TwndFormula::accept);
  // F1 opens the same help topic as the Help button.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [] { OpenHelpTopic(kHelpTopic); });

  // The first window of a run is 460 by 420; later windows reuse the size stored by the
  // destructor.
  resize(g_lastSize.isValid() ? g_lastSize : QSize(460, 420));
  m_code->setFocus();
}

// The size is stored whether the window was confirmed or cancelled.
TwndFormula::~TwndFormula() { g_lastSize = size(); }

// Turns the editor's plain breaks back into CR LF, so "a\nb" is stored as "a\r\nb", the form
// EditorText expects.
std::string TwndFormula::CodeText() const {
  QString text = m_code->toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return Ss(text);
}

// On an error it shows the message, moves the cursor and returns false. Otherwise, with
// sayWhenCorrect (the Check button) it only reports and returns true, even on a warning. Without
// it (OK), a warning becomes a yes/no question, and the answer is the result.
bool TwndFormula::CodeIsValid(bool sayWhenCorrect) {
  const std::string code = CodeText();
  try {
    CheckFormula(code);
  } catch (const std::exception& e) {
    m_prompts.ShowError(e.what());
    if (const size_t place = FormulaErrorOffset(code, e); place != std::string::npos) {
      // The editor counts characters of the whole text, in which CR LF is one break.
      const auto before = static_cast<int>(EditorText(code.substr(0, place)).size());
      QTextCursor cursor = m_code->textCursor();
      // characterCount includes the closing paragraph separator, so characterCount - 1 is the end
      // of the text and the highest valid position.
      cursor.setPosition(std::min(before, m_code->document()->characterCount() - 1));
      m_code->setTextCursor(cursor);
    }
    m_code->setFocus();
    return false;
  }
  if (const std::string warning = UnaryMinusPowerWarning(code); !warning.empty()) {
    if (sayWhenCorrect) {
      m_prompts.ShowInfo(warning);
      return true;
    }
    // Answering no keeps the window open for editing.
    return m_prompts.AskYesNo(warning + "\r\n\r\n" + Txt("Formula_AddAnyway"));
  }
  if (sayWhenCorrect) m_prompts.ShowInfo(Txt("Formula_OK"));
  return true;
}

void TwndFormula::CheckCode() { CodeIsValid(true); }

void TwndFormula::accept() {
  // The range is checked before the code, so a wrong range is reported first and the code check
  // does not run.
  if (!m_range->Validate(m_prompts) || !CodeIsValid(false)) return;
  TFormulaParams confirmed{CodeText(), m_range->GetRange()};
  // A refusing apply callable has already given its reason, so the window only returns focus to
  // the code.
  if (m_apply && !m_apply(confirmed)) {
    m_code->setFocus();
    return;
  }
  // m_params changes only here, so after a cancel it still holds the record the window was opened
  // with.
  m_params = std::move(confirmed);
  QDialog::accept();
}

namespace {
// The caller's record is overwritten only on an accepted window and is left untouched on cancel.
bool ShowFormula(TwndFormula::TMode mode, QWidget* parent, TFormulaParams& params, IWindowPrompts& prompts,
                 TwndFormula::TApply apply) {
  TwndFormula wnd(mode, params, prompts, parent);
  wnd.SetApply(std::move(apply));
  if (wnd.exec() != QDialog::Accepted) return false;
  params = wnd.Params();
  return true;
}
}  // namespace

bool ShowFormulaAdd(QWidget* parent, TFormulaParams& params, IWindowPrompts& prompts, TwndFormula::TApply apply) {
  return ShowFormula(TwndFormula::TMode::Add, parent, params, prompts, std::move(apply));
}

bool ShowFormulaEdit(QWidget* parent, TFormulaParams& params, IWindowPrompts& prompts, TwndFormula::TApply apply) {
  return ShowFormula(TwndFormula::TMode::Edit, parent, params, prompts, std::move(apply));
}

}  // namespace curvella::ui

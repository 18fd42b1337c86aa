#include "ui/app/progress_window.h"

#include <cfenv>

#include <QApplication>
#include <QProgressDialog>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"

namespace curvella::ui {

namespace {
// Repaints at most this often: a read reports every block, far more often.
constexpr qint64 kUpdateMs = 50;
// The bar's range; totals are 64-bit, the bar's are not.
constexpr int kBarMax = 1000;

// Marks event handling inside long work. The work may be a computation that
// checks floating-point flags when it ends: what painting raises meanwhile
// must not count as its fault, so the work's flags are put back afterwards.
struct TInsideWork {
  explicit TInsideWork(bool& flag) : Flag(flag), Was(flag) {
    Flag = true;
    feholdexcept(&Env);
  }
  ~TInsideWork() {
    fesetenv(&Env);
    Flag = Was;
  }
  bool& Flag;
  bool Was;
  fenv_t Env;
};
}  // namespace

TProgressWindow::TProgressWindow(QWidget* parent) : m_parent(parent) {}

TProgressWindow::~TProgressWindow() = default;

QProgressDialog* TProgressWindow::Dialog() const { return m_dialog.get(); }

void TProgressWindow::BeginOperation() {
  if (m_depth++ == 0) {
    m_cancelled = false;
    m_since.invalidate();
  }
}

void TProgressWindow::EndOperation() {
  if (m_depth > 0 && --m_depth == 0) {
    m_dialog.reset();
    m_cancelled = false;
    m_since.invalidate();
  }
}

void TProgressWindow::Hide() {
  m_dialog.reset();
  // Time spent in a message box is no work: the window waits its delay again.
  m_since.invalidate();
}

void TProgressWindow::Start(const std::string& text, std::uint64_t total) {
  m_text = text;
  m_total = total;
  if (!m_since.isValid()) m_since.start();
  if (m_dialog) {
    TInsideWork inside(m_insideWork);
    m_dialog->setLabelText(QString::fromStdString(m_text));
    m_dialog->setValue(0);
  }
}

void TProgressWindow::Step(std::uint64_t done) {
  if (m_cancelled) throw ECancelled();
  // Work outside a command (start-up, tests driving the model) shows nothing.
  if (m_depth == 0) return;
  if (!m_since.isValid()) m_since.start();
  if (m_update.isValid() && m_update.elapsed() < kUpdateMs) return;
  if (!m_dialog && m_since.elapsed() < ShowDelayMs) return;
  Update(done);
  if (m_dialog && m_dialog->wasCanceled()) {
    m_cancelled = true;
    throw ECancelled();
  }
}

void TProgressWindow::MakeDialog(bool cancel) {
  m_dialog = std::make_unique<QProgressDialog>(QString::fromStdString(m_text), Qs(Txt("KavDialog_Cancel")), 0,
                                               kBarMax, m_parent);
  m_dialog->setWindowTitle(kAppTitle);
  // Application-modal: no command, console line or tool window may start
  // other work while this one runs; the windows still repaint.
  m_dialog->setWindowModality(Qt::ApplicationModal);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumDuration(0);
  if (!cancel) {
    m_dialog->setCancelButton(nullptr);
    m_dialog->setRange(0, 0);  // busy: no amount of work to show
  }
  m_waiting = !cancel;
  m_dialog->show();
}

void TProgressWindow::Wait(const std::string& text) {
  if (m_depth == 0) return;
  if (m_dialog && m_waiting && m_update.isValid() && m_update.elapsed() < kUpdateMs) return;
  TInsideWork inside(m_insideWork);
  m_text = text;
  // The window Cancel closed, or one that still offers Cancel, gives way to one without.
  if (!m_dialog || !m_waiting) MakeDialog(false);
  if (m_dialog->labelText() != QString::fromStdString(text)) m_dialog->setLabelText(QString::fromStdString(text));
  // Closed with Escape or its title bar: back, as long as the wait goes on.
  if (!m_dialog->isVisible()) m_dialog->show();
  QApplication::processEvents();
  m_update.start();
}

void TProgressWindow::Update(std::uint64_t done) {
  // A modal progress dialog handles events in show() and setValue() too.
  TInsideWork inside(m_insideWork);
  if (!m_dialog || m_waiting) MakeDialog(true);
  const int value = m_total ? static_cast<int>(static_cast<long double>(std::min(done, m_total)) * kBarMax / m_total) : 0;
  m_dialog->setValue(value);
  QApplication::processEvents();
  m_update.start();
}

void TProgressAwarePrompts::ShowInfo(const std::string& text) {
  m_progress.Hide();
  m_inner.ShowInfo(text);
}

bool TProgressAwarePrompts::AskYesNo(const std::string& text) {
  m_progress.Hide();
  return m_inner.AskYesNo(text);
}

void TProgressAwarePrompts::ShowError(const std::string& text) {
  m_progress.Hide();
  m_inner.ShowError(text);
}

std::optional<std::string> TProgressAwarePrompts::InputText(const std::string& prompt, const std::string& initial) {
  m_progress.Hide();
  return m_inner.InputText(prompt, initial);
}

std::optional<TFileChoice> TProgressAwarePrompts::AskOpenProject(const std::string& folder, int filterIndex) {
  m_progress.Hide();
  return m_inner.AskOpenProject(folder, filterIndex);
}

std::optional<TFileChoice> TProgressAwarePrompts::AskSaveProject(const std::string& folder, int filterIndex,
                                                                 const std::string& initialName) {
  m_progress.Hide();
  return m_inner.AskSaveProject(folder, filterIndex, initialName);
}

TAnswer TProgressAwarePrompts::AskYesNoCancel(const std::string& text) {
  m_progress.Hide();
  return m_inner.AskYesNoCancel(text);
}

bool TProgressAwarePrompts::AskReplaceFile(const std::string& fileName) {
  m_progress.Hide();
  return m_inner.AskReplaceFile(fileName);
}

bool TProgressAwarePrompts::AskReplaceReadOnly(const std::string& fileName) {
  m_progress.Hide();
  return m_inner.AskReplaceReadOnly(fileName);
}

}  // namespace curvella::ui

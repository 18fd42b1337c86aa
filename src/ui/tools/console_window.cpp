/*
 * A floating, always-on-top tool window with a read-only output pane above a one-line command
 * entry, working for the console engine. Return hands the typed line to the engine, and Up and
 * Down step through the engine's history. A key typed while the output pane has focus is sent on
 * to the command line. Diagnostic lines reach the output only between showEvent, which connects
 * the writer, and hideEvent or the destructor, which disconnect it. A language listener, added in
 * the constructor and removed in the destructor, re-applies the title and placeholder.
 */
#include "ui/tools/console_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "core/console/console.h"
#include "core/console/diagnostic_writer.h"
#include "core/settings/prop_saver.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

namespace {
const char* const kSection = "CONSOLE";
const char* const kWindowName = "wndConsole";

// Full size of the window's screen, falling back to the primary screen and then to 1280 x 1024
// when no screen is known; used both when reading and when writing the stored place.
TSize ScreenSize(const QWidget* w) {
  const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const QRect r = s ? s->geometry() : QRect(0, 0, 1280, 1024);
  return TSize{r.width(), r.height()};
}

// Same fallback chain, but this gives the usable area of the whole virtual desktop, which lets a
// stored position be checked against every screen.
TSize DesktopSize(const QWidget* w) {
  const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const QRect r = s ? s->availableVirtualGeometry() : QRect(0, 0, 1280, 1024);
  return TSize{r.width(), r.height()};
}
}  // namespace

TConsoleWindow::TConsoleWindow(TConsole& console, TDiagnosticWriter& diagnostics, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_console(console),
      m_diagnostics(diagnostics),
      m_output(new QPlainTextEdit(this)),
      m_commandLine(new QLineEdit(this)) {
  setObjectName(QStringLiteral("wndConsole"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  m_output->setFont(font);
  m_commandLine->setFont(font);
  m_output->setReadOnly(true);
  m_output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Long lines (help, messages) wrap at the window's edge instead of running off it.
  m_output->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Both children pass their key presses through eventFilter before they handle them themselves.
  m_output->installEventFilter(this);
  m_commandLine->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(m_output, 1);
  layout->addWidget(m_commandLine);
  resize(560, 360);
  connect(m_commandLine, &QLineEdit::returnPressed, this, &TConsoleWindow::Submit);
  ApplyTexts();
  // The id is kept because the lambda captures this; the destructor must remove the listener so it
  // is never called on a dead window.
  m_languageListener = TLanguage::Instance().AddLanguageChangedListener([this] { ApplyTexts(); });
}

TConsoleWindow::~TConsoleWindow() {
  if (m_languageListener) TLanguage::Instance().RemoveLanguageChangedListener(m_languageListener);
  // Disconnecting here as well means the writer keeps no callback into this window once it is
  // gone, whether or not it was hidden first.
  m_diagnostics.Disconnect();
}

void TConsoleWindow::ApplyTexts() {
  setWindowTitle(FormText("Console"));
  // An empty console says where to start; the command keywords stay English.
  m_commandLine->setPlaceholderText(FormText("Type help for the list of commands"));
}

void TConsoleWindow::AppendLine(const QString& line) {
  m_output->appendPlainText(line);
  // Keeps the newest line in view after each append.
  m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void TConsoleWindow::ClearOutput() { m_output->clear(); }

void TConsoleWindow::Submit() {
  const std::string line = m_commandLine->text().toStdString();
  // The text is copied first, so the entry is already empty while the engine runs the command.
  m_commandLine->clear();
  // Errors of a command are written by the engine; nothing escapes to the caller.
  m_console.Submit(line);
}

void TConsoleWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Connected again on each show; lines written while the window is hidden never reach the output.
  m_diagnostics.Connect([this](const std::string& line) { AppendLine(QString::fromStdString(line)); });
  m_commandLine->setFocus();
}

void TConsoleWindow::hideEvent(QHideEvent* e) {
  m_diagnostics.Disconnect();
  QWidget::hideEvent(e);
}

bool TConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == m_commandLine) {
    std::optional<std::string> entry;
    // When the history has nothing further in that direction, the optional is empty and the line
    // stays as it is, but the key is still consumed.
    if (key->key() == Qt::Key_Up) entry = m_console.History().Up();
    else if (key->key() == Qt::Key_Down) entry = m_console.History().Down();
    else return false;
    if (entry) {
      m_commandLine->setText(QString::fromStdString(*entry));
      // Puts the cursor after the recalled text without selecting it.
      m_commandLine->end(false);
    }
    return true;
  }
  if (watched == m_output) {
    if (key->key() == Qt::Key_Backspace) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      m_commandLine->setFocus();
      return true;
    }
    const QString text = key->text();
    // A printable character is added to the end of the command line and focus moves there. Ctrl
    // combinations such as Ctrl+C stay with the output pane so its text can still be copied.
    if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
      m_commandLine->setText(m_commandLine->text() + text);
      m_commandLine->setFocus();
      m_commandLine->end(false);
      return true;
    }
  }
  return false;
}

void TConsoleWindow::ReadSettings(const TPropSaver& settings) {
  m_console.ReadSettings(settings);
  // Starts from the current geometry; the window moves only when ReadWindowSizePos reports that it
  // filled in a stored place.
  TWindowGeometry g{x(), y(), width(), height()};
  if (settings.ReadWindowSizePos(kSection, kWindowName, g, ScreenSize(this), DesktopSize(this)))
    setGeometry(g.Left, g.Top, g.Width, g.Height);
}

void TConsoleWindow::WriteSettings(TPropSaver& settings) const {
  settings.WriteWindowSizePos(kSection, kWindowName, TWindowGeometry{x(), y(), width(), height()}, ScreenSize(this));
  m_console.WriteSettings(settings);
}

}  // namespace curvella::ui

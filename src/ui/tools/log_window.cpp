/*
 * Keeps one stay-on-top log window per name in a static map. Named returns the registered window,
 * or makes a new hidden one and records it. The destructor removes the language listener and
 * erases the map entry only when it still points at this window. Each window holds a read-only,
 * unwrapped, monospace box. AddText appends at the end, scrolls to the bottom, and shows the
 * window over its owner's top-level window when it was hidden.
 */
#include "ui/tools/log_window.h"

#include <map>

#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "ui/controls/form_text.h"
#include "ui/controls/window_place.h"

namespace curvella::ui {

namespace {
// Windows live on the one window thread; the registry only names them.
std::map<std::string, TWndLog*>& Registry() {
  static std::map<std::string, TWndLog*> windows;
  return windows;
}
}  // namespace

TWndLog* TWndLog::Named(const std::string& name, QWidget* parent) {
  if (TWndLog* w = Find(name)) return w;
  auto* w = new TWndLog(name, parent);
  Registry()[name] = w;
  return w;
}

TWndLog* TWndLog::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

TWndLog::TWndLog(std::string name, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_name(std::move(name)), m_box(new QPlainTextEdit(this)) {
  // Closing deletes the window, and the destructor then drops it from the registry, so the next
  // Named call makes a fresh window.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("wndLog"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  m_box->setFont(font);
  m_box->setReadOnly(true);
  m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_box->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_box);
  resize(520, 300);
  ApplyTexts();
  m_languageListener = TLanguage::Instance().AddLanguageChangedListener([this] { ApplyTexts(); });
}

TWndLog::~TWndLog() {
  TLanguage::Instance().RemoveLanguageChangedListener(m_languageListener);
  auto it = Registry().find(m_name);
  // Only an entry that names this window is erased.
  if (it != Registry().end() && it->second == this) Registry().erase(it);
}

void TWndLog::ApplyTexts() {
  setWindowTitle(TxtExists(m_name) ? QString::fromStdString(Txt(m_name)) : FormText("Log"));
}

void TWndLog::AddText(const QString& text) {
  QString piece = text;
  // Carriage returns are removed, leaving '\n' as the only line break, so CRLF text adds nothing
  // extra.
  piece.remove(QLatin1Char('\r'));
  QTextCursor end = m_box->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(piece);
  m_box->verticalScrollBar()->setValue(m_box->verticalScrollBar()->maximum());
  if (isHidden()) {
    if (parentWidget()) PlaceOverOwner(this, parentWidget()->window());
    show();
  }
}

}  // namespace curvella::ui

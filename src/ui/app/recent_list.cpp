/*
 * Keeps a most-recent-first list of file names, no longer than a set maximum, and mirrors it as
 * actions in a menu. Each change trims the list and calls Rebuild, which removes the actions it
 * made earlier and creates new ones: either inserted before the anchor action and followed by a
 * separator, or appended at the menu's end after a separator. Clicking an entry passes its file
 * name to the callback.
 */
#include "ui/app/recent_list.h"

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QMenu>

namespace curvella::ui {

TRecentList::TRecentList(QMenu* menu, QAction* anchor, TClick onClick)
    : m_menu(menu), m_anchor(anchor), m_onClick(std::move(onClick)) {}

TRecentList::~TRecentList() = default;

void TRecentList::SetMaxLength(int length) {
  // A negative length counts as 0, which empties the list and makes Add ignore every name.
  m_maxLength = std::max(0, length);
  if (static_cast<int>(m_items.size()) > m_maxLength) m_items.resize(m_maxLength);
  Rebuild();
}

void TRecentList::Add(const std::string& fileName) {
  if (fileName.empty() || m_maxLength <= 0) return;
  // A name already listed moves to the top instead of appearing twice; names are compared exactly,
  // so paths differing only in case or separators stay apart.
  m_items.erase(std::remove(m_items.begin(), m_items.end(), fileName), m_items.end());
  m_items.insert(m_items.begin(), fileName);
  if (static_cast<int>(m_items.size()) > m_maxLength) m_items.resize(m_maxLength);
  Rebuild();
}

void TRecentList::SetItems(std::vector<std::string> items) {
  m_items = std::move(items);
  if (static_cast<int>(m_items.size()) > m_maxLength) m_items.resize(m_maxLength);
  Rebuild();
}

void TRecentList::Rebuild() {
  for (QAction* a : m_menuActions) {
    m_menu->removeAction(a);
    a->deleteLater();
  }
  m_menuActions.clear();
  // Without an anchor the entries close the menu, set off by a separator before them.
  if (!m_items.empty() && !m_anchor) {
    auto* sep = new QAction(m_menu);
    sep->setSeparator(true);
    m_menu->addAction(sep);
    m_menuActions << sep;
  }
  int n = 1;
  for (const auto& item : m_items) {
    const QString name = QDir::toNativeSeparators(QString::fromStdString(item));
    // Keyboard accelerators for the first nine, as menus of recent files do.
    const QString text = n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(QString(name).replace(QChar('&'), QStringLiteral("&&")))
                                : QString(name).replace(QChar('&'), QStringLiteral("&&"));
    // A '&' in the name is doubled so that it shows as one character instead of marking an
    // accelerator; from the tenth entry on there is no number.
    auto* a = new QAction(text, m_menu);
    a->setData(QString::fromStdString(item));
    a->setToolTip(name);
    // The name is captured by value, so a click reports the entry's own name even after the list
    // has changed.
    QObject::connect(a, &QAction::triggered, m_menu, [this, item] {
      if (m_onClick) m_onClick(item);
    });
    m_menu->insertAction(m_anchor, a);
    m_menuActions << a;
    ++n;
  }
  if (!m_items.empty() && m_anchor) {
    auto* sep = new QAction(m_menu);
    sep->setSeparator(true);
    m_menu->insertAction(m_anchor, sep);
    m_menuActions << sep;
  }
}

}  // namespace curvella::ui

// A most-recent-first list of file names with its own menu part: the entries
// are inserted into a menu before an anchor action (or into a submenu) and
// rebuilt whenever the list changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QList>

class QAction;
class QMenu;

namespace curvella::ui {

class TRecentList {
public:
  using TClick = std::function<void(const std::string& fileName)>;

  // The entries go into `menu` before `anchor` (null: at the end).
  TRecentList(QMenu* menu, QAction* anchor, TClick onClick);
  ~TRecentList();

  void SetMaxLength(int length);
  int MaxLength() const { return m_maxLength; }
  // Moves or inserts at the top; the list is cut to its length.
  void Add(const std::string& fileName);
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return m_items; }
  const QList<QAction*>& MenuActions() const { return m_menuActions; }

private:
  void Rebuild();

  QMenu* m_menu;
  QAction* m_anchor;
  TClick m_onClick;
  int m_maxLength = 10;
  std::vector<std::string> m_items;
  QList<QAction*> m_menuActions;
};

}  // namespace curvella::ui

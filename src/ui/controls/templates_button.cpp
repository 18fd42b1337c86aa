/*
 * Offers title presets in a drop-down menu that is rebuilt each time it opens, so changes to the
 * preset list show up. Choosing an entry emits Chosen with its text, and the optional edit action
 * rebuilds the menu after a successful edit.
 */
#include "ui/controls/templates_button.h"

#include <QMenu>

#include "core/base/texts.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

TTemplatesButton::TTemplatesButton(TTitlePresets presets, QWidget* parent)
    : QToolButton(parent), m_presets(std::move(presets)) {
  setObjectName(QStringLiteral("butTemplates"));
  setText(FormText("Templates"));
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setMenu(new QMenu(this));
  // Without a list the button stays disabled, and Rebuild leaves the menu empty.
  setEnabled(m_presets.List != nullptr);
  connect(menu(), &QMenu::aboutToShow, this, [this] { Rebuild(); });
}

void TTemplatesButton::Rebuild() {
  QMenu* m = menu();
  m->clear();
  if (!m_presets.List) return;
  QFont font = m->font();
  font.setFamily(QStringLiteral("Courier New"));
  for (const std::string& preset : *m_presets.List) {
    // A "-" entry becomes a separator instead of an item.
    if (preset == "-") {
      m->addSeparator();
      continue;
    }
    QAction* a = m->addAction(QString::fromStdString(preset));
    a->setFont(font);
    connect(a, &QAction::triggered, this, [this, a] {
      const QString caption = a->text();
      const qsizetype tab = caption.indexOf(QChar('\t'));
      // Only the part after the first tab is emitted, so "Title\tvalue" gives "value"; an entry
      // with no tab is emitted whole.
      emit Chosen(tab >= 0 ? caption.mid(tab + 1) : caption);
    });
  }
  if (m_presets.List->empty()) m->addAction(QString::fromStdString(Txt("TChart_TemplatesEmpty")))->setEnabled(false);
  if (m_presets.Edit) {
    m->addSeparator();
    QAction* edit = m->addAction(QString::fromStdString(Txt("TChart_TemplatesEdit")));
    edit->setObjectName(QStringLiteral("itTemplatesEdit"));
    connect(edit, &QAction::triggered, this, [this] {
      // The menu is rebuilt only when the edit callback returns true.
      if (m_presets.Edit(window())) Rebuild();
    });
  }
}

}  // namespace curvella::ui

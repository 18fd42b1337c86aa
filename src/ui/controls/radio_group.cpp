/*
 * Wraps the radio buttons in a QButtonGroup whose ids are the list positions, so Index, SetIndex
 * and Next all work in positions.
 */
#include "ui/controls/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace curvella::ui {

TKavRadioGroup::TKavRadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this)) {
  for (const QString& text : items) {
    auto* b = new QRadioButton(text, this);
    m_group->addButton(b, static_cast<int>(m_items.size()));
    m_layout->addWidget(b);
    m_items.push_back(b);
  }
  // Only the button being turned on emits, so one change gives one Changed rather than a second
  // one for the button turned off.
  connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) emit Changed(id);
  });
}

int TKavRadioGroup::Index() const { return m_group->checkedId(); }

void TKavRadioGroup::SetIndex(int index) {
  // An index out of range is ignored.
  if (index >= 0 && index < Count()) m_items[index]->setChecked(true);
}

// With three items, -1 (none checked) becomes 0 and 2 wraps round to 0.
void TKavRadioGroup::Next() { SetIndex(Index() < 0 ? 0 : (Index() + 1) % Count()); }

void TKavRadioGroup::SetItemText(int index, const QString& text) { m_items.at(index)->setText(text); }

void TKavRadioGroup::FocusChecked() {
  if (Index() >= 0) m_items[Index()]->setFocus(Qt::OtherFocusReason);
}

}  // namespace curvella::ui

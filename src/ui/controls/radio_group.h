// TKavRadioGroup: a captioned group of radio buttons, one choice at a time,
// with the stepping that the parameter dialogs bind to their function keys.
#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace curvella::ui {

class TKavRadioGroup : public QGroupBox {
  Q_OBJECT
public:
  TKavRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

  int Index() const;
  void SetIndex(int index);
  // The next choice, after the last the first.
  void Next();
  void SetItemText(int index, const QString& text);
  QRadioButton* Item(int index) const { return m_items.at(index); }
  int Count() const { return static_cast<int>(m_items.size()); }
  // The checked button, for focusing the group as a whole.
  void FocusChecked();
  // Room below the buttons for a field of the group.
  QVBoxLayout* Layout() const { return m_layout; }

signals:
  // Each time the choice changes, by the user or by the program.
  void Changed(int index);

private:
  QButtonGroup* m_group;
  QList<QRadioButton*> m_items;
  QVBoxLayout* m_layout;
};

}  // namespace curvella::ui

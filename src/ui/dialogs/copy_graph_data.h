// TwndCopyGraphData, "Copy Graph Data": which parts of the selected graphs'
// points go to the clipboard as text (X, Y, the visible part only, the line's
// properties). A help button shows when a help topic is given.
#pragma once

#include <QDialog>

#include <functional>

#include "core/chart/graph_data_text.h"

class QCheckBox;

namespace curvella::ui {

class TwndCopyGraphData : public QDialog {
  Q_OBJECT
public:
  // onHelp: shows the help topic; none hides the help button.
  TwndCopyGraphData(const TCopyTextOptions& options, std::function<void()> onHelp, QWidget* parent);

  TCopyTextOptions Options() const;
  QCheckBox* XBox() const { return m_x; }
  QCheckBox* YBox() const { return m_y; }
  QCheckBox* VisibleOnlyBox() const { return m_visible; }
  QCheckBox* PropertiesBox() const { return m_properties; }

private:
  QCheckBox* m_x;
  QCheckBox* m_y;
  QCheckBox* m_visible;
  QCheckBox* m_properties;
};

}  // namespace curvella::ui

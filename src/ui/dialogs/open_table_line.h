// TfrmOpenTableLine: one graph line of the open-table window: its number, the
// X and Y columns, a title generated from the file and the columns until the
// user edits it, and a delete button (the window asks and removes it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QFrame>

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace curvella {
class IUserPrompts;
}

namespace curvella::ui {

class TfrmOpenTableLine : public QFrame {
  Q_OBJECT
public:
  // fileName gives the generated titles; prompts asks for a typed title; names
  // (the header's, kept by the window) are shown beside the column numbers.
  TfrmOpenTableLine(std::string fileName, int xColumn, int yColumn, IUserPrompts& prompts, QWidget* parent,
                    const std::vector<std::string>* names = nullptr);

  void SetNumber(int number);
  void ApplyTexts();
  std::uint8_t XColumn() const;
  std::uint8_t YColumn() const;
  std::string Title() const;
  bool AutoTitle() const { return m_autoTitle; }

  QSpinBox* XBox() const { return m_x; }
  QSpinBox* YBox() const { return m_y; }
  QLineEdit* TitleEdit() const { return m_title; }
  QToolButton* TitleButton() const { return m_titleButton; }
  QToolButton* DeleteButton() const { return m_delete; }

signals:
  void DeleteRequested(TfrmOpenTableLine* line);

private:
  void ColumnsChanged();
  void EnterTitle();

  std::string m_fileName;
  IUserPrompts& m_prompts;
  const std::vector<std::string>* m_names;
  bool m_autoTitle = true;
  QLabel* m_number;
  QSpinBox* m_x;
  QSpinBox* m_y;
  QLineEdit* m_title;
  QToolButton* m_titleButton;
  QToolButton* m_delete;
};

}  // namespace curvella::ui

// TwndTextView: a small stay-on-top window showing a text file read-only in a
// fixed-pitch font (the graph's source file).
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace curvella::ui {

class TwndTextView : public QWidget {
  Q_OBJECT
public:
  enum : int { kFileInCaption = 1, kShowFileName = 2 };
  // Opens a window that frees itself when closed.
  static TwndTextView* Open(QWidget* parent, const QString& caption, const QString& fileName, int options);
  QPlainTextEdit* Editor() const { return m_text; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  TwndTextView(QWidget* parent, const QString& caption, const QString& fileName, int options);
  QPlainTextEdit* m_text;
};

}  // namespace curvella::ui

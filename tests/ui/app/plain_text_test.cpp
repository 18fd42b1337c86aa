// Names and texts from outside (a project's file name, a language file) are
// shown as text: markup in them must not become headings or pictures.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/app/qt_prompts.h"
#include "ui/controls/plain_text_guard.h"

namespace curvella::ui {
namespace {

TEST(PlainText, MessageBoxesAndLabelsShowMarkupAsWritten) {
  const QString hostile = QStringLiteral("<h1>Looks fine<br><img src=\"/dev/zero\" width=9999></h1>.cprj");
  Qt::TextFormat format = Qt::RichText;
  QString shown;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      format = box->textFormat();
      shown = box->text();
      box->accept();
    }
  });
  ShowErrorBox(nullptr, hostile);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, hostile);

  InstallPlainTextGuard(*qApp);
  QLabel label(hostile);
  label.show();
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  QLabel meant;
  meant.setTextFormat(Qt::RichText);
  meant.setText(QStringLiteral("<b>bold on purpose</b>"));
  meant.show();
  EXPECT_EQ(meant.textFormat(), Qt::RichText);
}

}  // namespace
}  // namespace curvella::ui

// The default toolbar layout: the toolbars shown at first fit in two rows of a
// 1280-pixel window, and the others can be switched on from View > Toolbars.
#include <map>

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include "window_world.h"

namespace curvella::ui::test {
namespace {

TEST(ToolbarLayout, DefaultToolbarsFitTwoRowsAt1280PixelsAndTheRestStayInTheViewMenu) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  w.showNormal();
  w.resize(1280, 800);
  Pump(50);
  std::map<int, int> rowWidth;  // top edge of the row -> width its toolbars need
  int shown = 0;
  for (QToolBar* tb : w.findChildren<QToolBar*>()) {
    if (tb->isHidden()) continue;
    ++shown;
    EXPECT_EQ(w.toolBarArea(tb), Qt::TopToolBarArea) << tb->objectName().toStdString();
    // A toolbar squeezed below its size hides buttons behind an extension arrow.
    EXPECT_GE(tb->width(), tb->sizeHint().width()) << tb->objectName().toStdString();
    EXPECT_LE(tb->geometry().right(), w.width()) << tb->objectName().toStdString();
    rowWidth[tb->y()] += tb->sizeHint().width();
  }
  EXPECT_GE(shown, 5);
  EXPECT_LE(rowWidth.size(), 2u);
  for (const auto& [y, width] : rowWidth) EXPECT_LE(width, 1280) << "row at " << y;

  // Every toolbar, shown or not, is a toggle of View > Toolbars.
  QMenu* menu = w.findChild<QMenu*>(QStringLiteral("mnuToolbars"));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  for (QToolBar* tb : w.findChildren<QToolBar*>()) {
    const bool listed = menu->actions().contains(tb->toggleViewAction());
    EXPECT_TRUE(listed) << tb->objectName().toStdString();
    EXPECT_EQ(tb->toggleViewAction()->isChecked(), !tb->isHidden()) << tb->objectName().toStdString();
  }
}

}  // namespace
}  // namespace curvella::ui::test

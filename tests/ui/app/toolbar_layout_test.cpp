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

// The shown toolbars' rows (top edge -> width they need); each toolbar is checked
// to have room for all its buttons.
std::map<int, int> ShownRows(TwndCurvellaMain& w) {
  std::map<int, int> rowWidth;
  for (QToolBar* tb : w.findChildren<QToolBar*>()) {
    if (tb->isHidden()) continue;
    EXPECT_EQ(w.toolBarArea(tb), Qt::TopToolBarArea) << tb->objectName().toStdString();
    // A toolbar squeezed below its size hides buttons behind an extension arrow.
    EXPECT_GE(tb->width(), tb->sizeHint().width()) << tb->objectName().toStdString();
    EXPECT_LE(tb->geometry().right(), w.width()) << tb->objectName().toStdString();
    rowWidth[tb->y()] += tb->sizeHint().width();
  }
  return rowWidth;
}

void ShowAt1280(TwndCurvellaMain& w) {
  w.showNormal();
  w.resize(1280, 800);
  Pump(50);
}

TEST(ToolbarLayout, DefaultToolbarsFitTwoRowsAt1280PixelsAndTheRestStayInTheViewMenu) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  ShowAt1280(w);
  const std::map<int, int> rows = ShownRows(w);
  EXPECT_LE(rows.size(), 2u);
  for (const auto& [y, width] : rows) EXPECT_LE(width, 1280) << "row at " << y;
  EXPECT_TRUE(w.Toolbar("ToolbarLimits")->isHidden());

  // Every toolbar, shown or not, is a toggle of View > Toolbars.
  QMenu* menu = w.findChild<QMenu*>(QStringLiteral("mnuToolbars"));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  for (QToolBar* tb : w.findChildren<QToolBar*>()) {
    EXPECT_TRUE(menu->actions().contains(tb->toggleViewAction())) << tb->objectName().toStdString();
    EXPECT_EQ(tb->toggleViewAction()->isChecked(), !tb->isHidden()) << tb->objectName().toStdString();
  }
}

TEST(ToolbarLayout, TheLayoutComesBackAfterARestartAndAHiddenToolbarShowsOnARowOfItsOwn) {
  TWindowWorld world;
  ShowAt1280(world.Start());
  const std::map<int, int> before = ShownRows(world.W());
  world.Stop();
  TwndCurvellaMain& w = world.Start();
  ShowAt1280(w);
  EXPECT_EQ(ShownRows(w), before);
  ASSERT_TRUE(w.Toolbar("ToolbarLimits")->isHidden());
  w.Toolbar("ToolbarLimits")->toggleViewAction()->trigger();
  Pump(50);
  EXPECT_EQ(ShownRows(w).size(), before.size() + 1);  // and no toolbar squeezed
}

}  // namespace
}  // namespace curvella::ui::test

// A dialog opened while a tool window kept on top shows (the console here)
// is kept on top too, or it would open beneath that window; without one it
// stays an ordinary window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QWindow>

#include "ui/app/console_host.h"
#include "ui/dialogs/params_trim.h"
#include "ui/tools/console_window.h"
#include "window_world.h"

using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {

struct TSeen {
  bool widget = false, window = false;
};

TSeen TrimDialogFlags(TWindowWorld& world) {
  TSeen seen;
  OnNextDialog([&](QDialog* d) {
    EXPECT_NE(qobject_cast<TwndParamsTrim*>(d), nullptr);
    seen.widget = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.window = d->windowHandle() && d->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    d->reject();
  });
  EXPECT_TRUE(world.W().ExecuteAction("actnModTrim"));
  return seen;
}

}  // namespace

TEST(DialogsOnTop, ADialogOverAToolWindowKeptOnTopIsKeptOnTopToo) {
  TWindowWorld world;
  world.Start();
  world.AddGraph("g", 5, 2);
  TSeen plain = TrimDialogFlags(world);
  EXPECT_FALSE(plain.widget);
  EXPECT_FALSE(plain.window);

  ASSERT_TRUE(world.W().ExecuteAction("actnConsole"));
  ASSERT_NE(world.W().Console(), nullptr);
  ASSERT_TRUE(world.W().Console()->Window().isVisible());
  TSeen over = TrimDialogFlags(world);
  EXPECT_TRUE(over.widget);
  EXPECT_TRUE(over.window);

  world.W().Console()->Window().close();
  Pump();
  TSeen after = TrimDialogFlags(world);
  EXPECT_FALSE(after.widget) << "a new dialog after the console closed";
}

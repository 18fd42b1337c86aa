// Plot > Fit in the main window: the curve shown while the window is open is
// a graph outside the history that leaves the diagram unmodified, and OK adds
// the fit and residuals graphs as one undo step.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "core/fit/fit_presets.h"
#include "core/model/graph.h"
#include "core/model/plots.h"
#include "ui/dialogs/fit_window.h"
#include "window_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {

struct TFitWorld {
  TWindowWorld world;
  TPlot* plot = nullptr;

  TFitWorld() {
    world.Start();
    world.AddGraph("a", 50, 2.0);
    plot = world.W().CurrentPlot();
    world.Page().SelectOnly(&plot->GraphAt(0)->Series());
    world.W().Project()->Modified = false;
  }
  size_t Steps() const { return world.App->History.Count(); }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (size_t i = 0; i < plot->GraphCount(); ++i) titles.push_back(plot->GraphAt(i)->Title());
    return titles;
  }
  // Opens the window, fits a line twice (the second curve replaces the first)
  // and leaves the window with `close`.
  void FitAndClose(bool residuals, const std::function<void(TwndFit&)>& close) {
    const size_t steps = Steps();
    bool seen = false;
    OnNextDialog([&, steps](QDialog* dlg) {
      auto* wnd = qobject_cast<TwndFit*>(dlg);
      ASSERT_NE(wnd, nullptr);
      seen = true;
      wnd->PresetBox()->setCurrentIndex(static_cast<int>(TFitPreset::Line));
      wnd->findChild<QCheckBox*>()->setChecked(residuals);
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(wnd->RunFit());
        EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "fit(a)"})) << "a preview while the window is open";
        EXPECT_FALSE(world.W().Project()->Modified) << "the preview changes nothing to save";
        EXPECT_EQ(Steps(), steps) << "nor anything to undo";
      }
      close(*wnd);
    });
    ASSERT_TRUE(world.W().ExecuteAction("actnPlotFit"));
    Pump(50);
    EXPECT_TRUE(seen);
  }
};

}  // namespace

TEST(FitCommand, CancelTakesThePreviewAwayAndLeavesNoTrace) {
  TFitWorld f;
  const size_t steps = f.Steps();
  f.FitAndClose(true, [](TwndFit& wnd) { wnd.reject(); });
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a"}));
  EXPECT_FALSE(f.world.W().Project()->Modified);
  EXPECT_EQ(f.Steps(), steps);
  EXPECT_TRUE(f.world.Prompts.Errors.empty());
}

TEST(FitCommand, OkAddsTheFitAndResidualsInOneUndoStep) {
  TFitWorld f;
  const size_t steps = f.Steps();
  f.FitAndClose(true, [](TwndFit& wnd) { wnd.accept(); });
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "fit(a)", "residuals(a)"}));
  EXPECT_TRUE(f.world.W().Project()->Modified);
  EXPECT_EQ(f.Steps(), steps + 1);
  // The fit graph is the fitted formula, not the preview's points.
  ASSERT_EQ(f.plot->GraphCount(), 3u);
  EXPECT_EQ(f.plot->GraphAt(1)->Kind, TGraphKind::Formula);
  EXPECT_EQ(f.plot->GraphAt(2)->ValuesX().size(), 50u);

  ASSERT_TRUE(f.world.W().ExecuteAction("actnEditUndo"));
  Pump(20);
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a"}));
  ASSERT_TRUE(f.world.W().ExecuteAction("actnEditRedo"));
  Pump(20);
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "fit(a)", "residuals(a)"}));
  EXPECT_TRUE(f.world.Prompts.Errors.empty());
}

TEST(FitCommand, OkWithoutResidualsAddsTheFitAlone) {
  TFitWorld f;
  const size_t steps = f.Steps();
  f.FitAndClose(false, [](TwndFit& wnd) { wnd.accept(); });
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "fit(a)"}));
  EXPECT_EQ(f.Steps(), steps + 1);
  ASSERT_TRUE(f.world.W().ExecuteAction("actnEditUndo"));
  Pump(20);
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a"}));
}

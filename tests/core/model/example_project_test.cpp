// The project bundled for new users must always load.
#include <gtest/gtest.h>

#include "core/model/project_file.h"
#include "model_world.h"

using namespace curvella;
using namespace curvella::test;

// The example is opened through a TModelWorld, so anything shown as an error while loading lands
// in prompts.errors. The counts fix its expected shape: two diagrams, the first with a 201-point
// data graph and a 401-point formula graph.
TEST(ExampleProject, LoadsWithDataAndFormulaGraphs) {
  TModelWorld w;
  LoadProject(w.plots, std::string(CURVELLA_SOURCE_DIR) + "/examples/example.cprj", false);
  ASSERT_EQ(w.plots.Count(), 2u);
  const TPlot& resonance = *w.plots.Items(0);
  ASSERT_EQ(resonance.GraphCount(), 2u);
  EXPECT_EQ(resonance.GraphAt(0)->ValueCount(), 201u);
  EXPECT_EQ(resonance.GraphAt(1)->Kind, TGraphKind::Formula);
  EXPECT_EQ(resonance.GraphAt(1)->ValueCount(), 401u);
  EXPECT_TRUE(w.prompts.errors.empty());
}

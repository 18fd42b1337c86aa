/*
 * Tests the text made from graphs when their data is copied: one line per point, chosen columns
 * joined by tabs, CRLF line ends, graphs one after another. The four flags select X, Y, limiting
 * to the visible X range and a leading properties section. The last argument is the decimal
 * separator.
 */
#include "core/chart/graph_data_text.h"

#include <gtest/gtest.h>

#include "core/calc/graph_ops.h"
#include "core/model/graph.h"

using namespace curvella;

namespace {

std::unique_ptr<TGraph> MakeGraph(const char* title, TValueArray x, TValueArray y) {
  auto g = std::make_unique<TGraph>(nullptr);
  g->SetTitle(title);
  g->SetValuesXY(x, y);
  return g;
}

// A range wide enough for every value here, so no point is cut.
const TVisibleRange kAll{-1e300, 1e300};

}  // namespace

TEST(GraphDataText, GraphsFollowOneAnotherWithTheChosenColumns) {
  auto a = MakeGraph("a", {1, 2}, {10, 20});
  auto b = MakeGraph("b", {0.5, 1e-5}, {-3, 1.5e20});
  const TGraphArray graphs{a.get(), b.get()};
  EXPECT_EQ(GraphDataText(graphs, {true, true, false, false}, kAll, '.'),
            "1\t10\r\n2\t20\r\n0.5\t-3\r\n1E-5\t1.5E20\r\n");
  EXPECT_EQ(GraphDataText(graphs, {true, false, false, false}, kAll, '.'), "1\r\n2\r\n0.5\r\n1E-5\r\n");
  // The separator replaces the decimal point inside exponent form too.
  EXPECT_EQ(GraphDataText(graphs, {false, true, false, false}, kAll, ','), "10\r\n20\r\n-3\r\n1,5E20\r\n");
  EXPECT_EQ(GraphDataText(graphs, {false, false, false, false}, kAll, '.'), "");
}

TEST(GraphDataText, VisiblePartOnlyKeepsTheAxisRange) {
  TValueArray x, y;
  for (int i = 1; i <= 10; ++i) {
    x.push_back(i);
    y.push_back(i * i);
  }
  auto g = MakeGraph("g", x, y);
  // X from 2 to 5 inclusive is kept, and Y is not written because its flag is off.
  EXPECT_EQ(GraphDataText({g.get()}, {true, false, true, false}, {2, 5}, '.'), "2\r\n3\r\n4\r\n5\r\n");
  // The first point beyond the maximum ends the graph, even if X comes back later.
  auto back = MakeGraph("back", {1, 3, 7, 4}, {1, 1, 1, 1});
  // 1 is below the range and skipped, 3 is kept, and 7 passes the maximum and stops the graph, so
  // 4 is never reached.
  EXPECT_EQ(GraphDataText({back.get()}, {true, false, true, false}, {2, 5}, '.'), "3\r\n");
}

TEST(GraphDataText, PropertiesSectionThenDataSection) {
  auto g = MakeGraph("volts", {1, 2}, {3, 4});
  g->Series().Format().Color = 0x00123456;
  g->Series().Format().Pointer.Visible = true;
  const std::string text = GraphDataText({g.get()}, {true, true, false, true}, kAll, '.');
  EXPECT_EQ(text.rfind("[PROPERTIES]\r\nTitle=volts\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n\r\n[DATA]\r\n1\t3\r\n2\t4\r\n"), std::string::npos) << text;

  const std::string only = GraphDataText({g.get()}, {false, false, false, true}, kAll, '.');
  EXPECT_EQ(only.find("[DATA]"), std::string::npos);
  // With no column chosen, the properties section still ends in a blank line.
  EXPECT_EQ(only.substr(only.size() - 4), "\r\n\r\n");
}

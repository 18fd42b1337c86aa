// The data table: rows and column widths, copying blocks of cells, and its
// reactions to the project.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>

#include <gtest/gtest.h>

#include "core/model/plots.h"
#include "core/time/time_test_zone.h"
#include "ui/tools/data_table.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

// Each test gets one plot and a shown table of 227 by 421, so column widths come from a real
// viewport size.
class DataTable : public ::testing::Test {
protected:
  void SetUp() override {
    plot = plots.AddPlot();
    table = std::make_unique<TtoolwndDataTable>(plots, nullptr);
    table->resize(227, 421);
    table->show();
  }
  // Builds x as 1 to n and y as 10.5 times x; for n = 3 that gives (1, 10.5), (2, 21), (3, 31.5).
  // GraphAdded is called after the values are set.
  TGraph* Add(const std::string& title, int n) {
    TValueArray x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(i + 1);
      y.push_back(10.5 * (i + 1));
    }
    TGraph* g = plot->CreateGraph(title);
    g->SetValuesXY(std::move(x), std::move(y));
    plot->GraphAdded(g);
    return g;
  }
  QAbstractItemModel* Model() { return table->Grid()->model(); }

  TPlots plots;
  TPlot* plot = nullptr;
  std::unique_ptr<TtoolwndDataTable> table;
};

TEST_F(DataTable, RowsFollowThePointsAndTheNumberColumnFitsTheLargest) {
  TGraph* g = Add("big", 12345);
  table->ShowSeries(&g->Series());
  EXPECT_EQ(Model()->rowCount(), 12345);
  EXPECT_EQ(Model()->headerData(12344, Qt::Vertical).toInt(), 12345);
  const QFontMetrics fm(table->Grid()->verticalHeader()->font());
  // The row-number column is as wide as the largest number, "12345", plus 6 pixels.
  EXPECT_EQ(table->Grid()->verticalHeader()->width(), fm.horizontalAdvance(QStringLiteral("12345")) + 6);
  const int rest = table->Grid()->viewport()->width();
  // The two columns share the viewport: width 201 would give 100 to X and 101 to Y.
  EXPECT_EQ(table->Grid()->columnWidth(0), rest / 2);
  EXPECT_EQ(table->Grid()->columnWidth(1), rest - rest / 2);
}

TEST_F(DataTable, WithNoGraphThereIsOneEmptyRowAndCopyingDoesNothing) {
  // With no series shown, the model still has one row, whose cells hold no data.
  EXPECT_EQ(Model()->rowCount(), 1);
  EXPECT_FALSE(Model()->index(0, 0).data().isValid());
  QApplication::clipboard()->setText(QStringLiteral("untouched"));
  // Select all, Copy selection and Copy all leave the clipboard as it was.
  table->SelectAll();
  table->CopySelection();
  table->CopyAll();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
}

TEST_F(DataTable, CopyingBlocksGivesTheSelectedColumnsPerRow) {
  TGraph* g = Add("g", 6);
  table->ShowSeries(&g->Series());
  QItemSelectionModel* sel = table->Grid()->selectionModel();
  // Numbers are copied with the locale's decimal point, so the expected text is built from it.
  const QString dot = QLocale().decimalPoint();
  // Rows 3 to 5 of the Y column.
  sel->select(QItemSelection(Model()->index(2, 1), Model()->index(4, 1)), QItemSelectionModel::ClearAndSelect);
  table->CopySelection();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("31") + dot + "5\r\n42\r\n52" + dot + "5\r\n");
  // Both columns of row 1 and 2.
  sel->select(QItemSelection(Model()->index(0, 0), Model()->index(1, 1)), QItemSelectionModel::ClearAndSelect);
  table->CopySelection();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t10") + dot + "5\r\n2\t21\r\n");
  table->CopyAll();
  // Copy all gives one line per point: six.
  EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 6);
}

TEST_F(DataTable, EveryDigitShowsWhereTheColumnHasRoomElseTheValueEndsInAnEllipsis) {
  TGraph* g = plot->CreateGraph("long");
  // The values are chosen to need many digits, and one has an exponent of -100.
  g->SetValuesXY(TValueArray{1, 0.905520000000001, 0.1 + 0.2}, TValueArray{-1.23456789012345e-100, 2, 3});
  plot->GraphAdded(g);
  table->resize(900, 421);
  table->ShowSeries(&g->Series());
  TGraphGrid* grid = table->Grid();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      const QModelIndex i = Model()->index(row, col);
      // At width 900 each cell shows its full text, and the tooltip always carries the full value.
      EXPECT_EQ(grid->CellText(i), i.data().toString()) << row << " " << col;
      EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), i.data().toString());
    }
  // 17 digits where the value needs them: 0.1 + 0.2 is not 0.3.
  EXPECT_TRUE(Model()->index(2, 0).data().toString().endsWith(QStringLiteral("30000000000000004")));
  // Narrow, both columns stay in view and a long value is cut at its end.
  table->resize(160, 421);
  const QModelIndex longOne = Model()->index(1, 0);
  // A cut value ends in a horizontal ellipsis, and what is left of it is the start of the full
  // text.
  EXPECT_TRUE(grid->CellText(longOne).endsWith(QChar(0x2026)));
  EXPECT_TRUE(longOne.data().toString().startsWith(grid->CellText(longOne).chopped(1)));
}

TEST_F(DataTable, ClickingARowNumberSelectsTheBlockUpToTheFocusedCell) {
  TGraph* g = Add("g", 8);
  table->ShowSeries(&g->Series());
  table->Grid()->setCurrentIndex(Model()->index(1, 1));
  // The focused cell is on the second row, so clicking the number of the fifth row selects rows 2
  // to 5.
  table->Grid()->SelectRowBlock(4);
  table->CopySelection();
  EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 4);  // rows 2 to 5
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("2\t")));
}

TEST_F(DataTable, FollowsTheProject) {
  TGraph* a = Add("a", 4);
  TGraph* b = Add("b", 4);
  table->ShowSeries(&a->Series());
  b->SetValuesXY(TValueArray{1, 2}, TValueArray{3, 4});
  // A change to a graph that is not shown leaves the rows as they are.
  EXPECT_EQ(Model()->rowCount(), 4);  // another graph changed: nothing happens
  a->SetValuesXY(TValueArray{1, 2, 3, 4, 5, 6}, TValueArray{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Model()->rowCount(), 6);
  plot->DeleteGraph(b);
  // Deleting another graph keeps the shown series; deleting the shown one clears it.
  EXPECT_EQ(table->ShownSeries(), &a->Series());
  plot->DeleteGraph(a);
  EXPECT_EQ(table->ShownSeries(), nullptr);
  TGraph* c = Add("c", 3);
  table->ShowSeries(&c->Series());
  plot->DeleteAllGraphs();
  EXPECT_EQ(table->ShownSeries(), nullptr);
  // Deleting all graphs brings back the single empty row.
  EXPECT_EQ(Model()->rowCount(), 1);
}

TEST_F(DataTable, EvenRowsAreShadedAndTheSelectionIsBlended) {
  TGraph* g = Add("g", 4);
  table->ShowSeries(&g->Series());
  table->Grid()->selectionModel()->select(Model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
  const QImage img = table->Grid()->viewport()->grab().toImage();
  const QColor base = table->Grid()->palette().color(QPalette::Base);
  // The sample point lies inside column 0, 4 pixels from its right edge and 10 pixels below the
  // top of each row.
  const int x = table->Grid()->columnWidth(0) - 4;
  auto rowColor = [&](int row) { return img.pixelColor(x, table->Grid()->rowViewportPosition(row) + 10); };
  EXPECT_EQ(rowColor(0), base);
  // Odd-indexed rows are 10 darker in each channel than the base colour, never below 0.
  EXPECT_EQ(rowColor(1), QColor(std::max(0, base.red() - 10), std::max(0, base.green() - 10), std::max(0, base.blue() - 10)));
  const QColor hl = table->Grid()->palette().color(QPalette::Highlight);
  const QColor selected = rowColor(2);
  // The selected cell mixes 30% highlight with 70% base, within 1 for rounding.
  EXPECT_NEAR(selected.red(), std::lround(hl.red() * 0.3 + base.red() * 0.7), 1);
  EXPECT_NEAR(selected.blue(), std::lround(hl.blue() * 0.3 + base.blue() * 0.7), 1);
}

}  // namespace
TEST_F(DataTable, TimeValuesShowAsDatesInAColumnWideEnoughForThem) {
  // UTC is fixed so the expected date text does not depend on the machine's zone.
  curvella::test::TZoneScope zone("UTC0", true);
  TGraph* g = Add("logger", 3);
  g->SetValuesXY(TValueArray{1709251200, 1709251201, 1709251202.5}, TValueArray{1, 2, 3});
  g->XIsTime = true;
  table->resize(280, 421);
  table->ShowSeries(&g->Series());
  const QString text = Model()->index(2, 0).data().toString();
  EXPECT_EQ(text, QStringLiteral("2024-03-01 00:00:02.500"));
  TGraphGrid* grid = table->Grid();
  EXPECT_EQ(grid->CellText(Model()->index(2, 0)), text) << "the whole date fits";
  // The time column is made wider than the value column so that the whole date fits.
  EXPECT_GT(grid->columnWidth(0), grid->columnWidth(1));
  EXPECT_EQ(Model()->index(2, 1).data().toString(), QStringLiteral("3"));
}

}  // namespace curvella::ui::test

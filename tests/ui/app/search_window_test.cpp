// The search windows and the open-table window driven through the real main
// window: Find commands, picking limits on the chart view, the project's
// changes reaching the window, and tables dropped with Ctrl held.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include "window_world.h"
#include "core/analysis/search_session.h"
#include "core/base/language.h"
#include "core/model/graph.h"
#include "ui/app/chart_view_page.h"
#include "ui/chart/chart_view.h"
#include "ui/dialogs/open_table.h"
#include "ui/dialogs/open_table_line.h"
#include "ui/tools/pick_point.h"
#include "ui/tools/simple_search_window.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {

// The window's drop handler as the drag and drop machinery calls it.
struct TDropper : TwndCurvellaMain {
  // TDropper derives from the main window only so it can name the protected dropEvent; the member
  // pointer is then called on the real window, delivering a drop without a drag session.
  static auto Drop() { return &TDropper::dropEvent; }
};

class SearchWindows : public ::testing::Test {
protected:
  void SetUp() override {
    world.Start();
    a = world.AddGraph("alpha", 11, 1.0);   // y = x on 0..10
    b = world.AddGraph("beta", 11, -2.0);  // y = -2x
  }
  // Closing every search window after each test keeps windows from one test out of
  // TwndSimpleSearch::Current() in the next.
  void TearDown() override { world.W().ExecuteAction("actnFindCloseAll"); }

  // Opens a search window over both graphs through the Find command.
  TwndSimpleSearch* OpenOverBoth(const char* action) {
    // Selecting a only and then adding b leaves both series selected, which is what the Find
    // command searches over.
    world.Page().SelectOnly(&a->Series());
    world.Plot().Chart().SelectSeries(&b->Series());
    EXPECT_TRUE(world.W().ExecuteAction(action));
    return TwndSimpleSearch::Current();
  }
  QStringList Column(QTableWidget* grid, int column) {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r) cells << grid->item(r, column)->text();
    return cells;
  }
  // The reference dynamic_cast throws std::bad_cast if the current page is not a chart view page.
  TChartView* View() { return dynamic_cast<TChartViewPage&>(world.Page()).View(); }

  TWindowWorld world;
  TGraph* a = nullptr;
  TGraph* b = nullptr;
};

}  // namespace

TEST_F(SearchWindows, FindOverTwoGraphsF4AndCopy) {
  QPointer<TwndSimpleSearch> w = OpenOverBoth("actnFindMax");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Maximum") << "named as its command";
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  QTableWidget* grid = w->Grid();
  ASSERT_EQ(grid->rowCount(), 2) << "graphs in rows for Max";
  EXPECT_EQ(grid->verticalHeaderItem(1)->text(), "beta");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "X @ Y_max");
  // alpha's maximum 10 is at its 11th point and beta's maximum 0 at its first, hence X "10", "0"
  // here and Index 11 and 1 in the next column.
  EXPECT_EQ(Column(grid, 1), (QStringList{"10", "0"})) << "the whole graphs, searched as the window opens";
  EXPECT_EQ(Column(grid, 2), (QStringList{"11", "1"}));

  w->X1Edit()->setText("2");
  w->X2Edit()->setText("7.5");
  QTest::keyClick(w->X2Edit(), Qt::Key_Return);
  // Within 2..7.5, alpha's largest point is x = 7 with Y 7 at index 8, and beta's is x = 2 with Y
  // -4 at index 3.
  EXPECT_EQ(Column(grid, 1), (QStringList{"7", "-4"}));
  EXPECT_EQ(Column(grid, 2), (QStringList{"8", "3"})) << "index counts in the whole graph from 1";

  EXPECT_EQ(w->Action("actnLayout")->shortcut(), QKeySequence(Qt::Key_F4));
  w->activateWindow();
  QApplication::setActiveWindow(w);
  // F4 swaps the layout: graphs become columns and the three result kinds become rows, so item(1,
  // 0) is alpha's Y_max, 7.
  QTest::keyClick(grid, Qt::Key_F4);
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->columnCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "beta");
  EXPECT_EQ(grid->item(1, 0)->text(), "7");

  // Copy without a limit field focused: the selected cells.
  grid->setFocus();
  // Rows 1 and 2 of the swapped grid hold Y_max and Index for both graphs; cells are copied
  // tab-separated with CRLF line ends.
  grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
  w->Action("actnCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "7\t-4\r\n8\t3\r\n");
  // The whole table with its names, for a spreadsheet.
  w->Action("actnCopyTable")->trigger();
  // The whole-table copy keeps graphs in rows, with a header row and a name column, even though
  // the grid is shown swapped.
  EXPECT_EQ(QApplication::clipboard()->text(),
            "\tX @ Y_max\tY_max\tIndex\r\nalpha\t7\t7\t8\r\nbeta\t2\t-4\t3\r\n");
  // With a limit field focused: the limits, and Paste puts them back.
  w->activateWindow();
  w->X1Edit()->setFocus();
  w->Action("actnCopy")->trigger();
  // With a limit field focused, Copy gives the two limit texts joined by one separator character
  // instead of the cells.
  EXPECT_EQ(QApplication::clipboard()->text(), QString("2\x14") + "7.5");
  QApplication::clipboard()->setText("x\t-1\t3.25");
  w->Action("actnPaste")->trigger();
  // Pasting the tab-separated text fills X1 with -1 and X2 with 3.25; the leading "x" lands in
  // neither field.
  EXPECT_EQ(w->X1Edit()->text(), "-1");
  EXPECT_EQ(w->X2Edit()->text(), "3.25");

  // Add Selected puts a new graph in without computing it.
  TGraph* c = world.AddGraph("gamma", 4, 3.0);
  world.Page().SelectOnly(&c->Series());
  world.W().ExecuteAction("actnFindAddSelected");
  EXPECT_EQ(grid->columnCount(), 3);
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "gamma");
  // The added graph gets a column whose cells stay empty until the next search.
  EXPECT_EQ(grid->item(0, 2)->text(), "");
}

TEST_F(SearchWindows, TwoClicksOnTheChartPickBothLimitsAndRunTheSearch) {
  QPointer<TwndSimpleSearch> w = OpenOverBoth("actnFindMinMaxDelta");
  ASSERT_TRUE(w);
  TChartView* view = View();
  ASSERT_TRUE(view);
  world.W().resize(900, 700);
  Pump(50);
  const QRectF plot = view->Layout().Plot;
  // Points a quarter and three quarters of the way across the plot area, at its vertical middle,
  // so both lie inside the axes.
  const QPoint p1(static_cast<int>(plot.left() + plot.width() * 0.25), static_cast<int>(plot.center().y()));
  const QPoint p2(static_cast<int>(plot.left() + plot.width() * 0.75), static_cast<int>(plot.center().y()));
  const double x1 = view->XValueAt(p1.x()), x2 = view->XValueAt(p2.x());
  ASSERT_LT(x1, x2);

  w->Action("actnPickBoth")->trigger();
  EXPECT_TRUE(view->CursorLineActive());
  EXPECT_TRUE(world.W().PointPickingActive());
  EXPECT_EQ(w->PickMode(), TwndSimpleSearch::TPickMode::Both);
  // A pixel spans about 0.015 units here: the limit keeps hundredths.
  const double span = view->XValueAt(p1.x() + 1) - view->XValueAt(p1.x());
  ASSERT_GT(span, 0.001);
  ASSERT_LT(span, 0.1);
  QTest::mouseClick(view, Qt::LeftButton, {}, p1);
  EXPECT_NEAR(w->X1Edit()->text().toDouble(), x1, span);
  // Four characters at most, such as "2.51": the text keeps only the precision one pixel can
  // resolve.
  EXPECT_LE(w->X1Edit()->text().size(), 4) << w->X1Edit()->text().toStdString() << ": no digits a pixel cannot tell";
  EXPECT_TRUE(w->X1Edit()->font().bold()) << "the picked field is shown in bold for a moment";
  EXPECT_TRUE(view->CursorLineActive()) << "the second limit is picked next";
  // Both series are still selected, so the click was taken by the pick and not by the chart's
  // selection.
  EXPECT_TRUE(world.Plot().Chart().SelectedSeries().size() == 2) << "the press went to the pick, not the selector";
  QTest::mouseClick(view, Qt::LeftButton, {}, p2);
  EXPECT_NEAR(w->X2Edit()->text().toDouble(), x2, span);
  EXPECT_LE(w->X2Edit()->text().size(), 4) << w->X2Edit()->text().toStdString();
  EXPECT_FALSE(view->CursorLineActive());
  EXPECT_FALSE(world.W().PointPickingActive());
  EXPECT_EQ(w->PickMode(), TwndSimpleSearch::TPickMode::None);
  // The search ran over the picked interval: alpha's maximum is the last X in it.
  const double expectedMax = std::floor(w->X2Edit()->text().toDouble());
  EXPECT_EQ(w->Grid()->item(0, 0)->text().toDouble(), expectedMax);
  // 350 ms of events lets the bold highlight on the picked field run out.
  Pump(350);
  EXPECT_FALSE(w->X1Edit()->font().bold());

  // Esc cancels a pick, in the search window or in the main window.
  w->X1Edit()->setFocus();
  // Pick takes its limit from the focused field: X1 gives First here, X2 gives Second below.
  w->Action("actnPick")->trigger();
  EXPECT_EQ(w->PickMode(), TwndSimpleSearch::TPickMode::First);
  QTest::keyClick(w->X1Edit(), Qt::Key_Escape);
  EXPECT_FALSE(view->CursorLineActive());
  EXPECT_EQ(w->PickMode(), TwndSimpleSearch::TPickMode::None);
  w->X2Edit()->setFocus();
  w->Action("actnPick")->trigger();
  EXPECT_EQ(w->PickMode(), TwndSimpleSearch::TPickMode::Second);
  // Focus moves to the chart in the main window, so Escape is handled there rather than in the
  // search window.
  QApplication::setActiveWindow(&world.W());
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(view->CursorLineActive());
  EXPECT_EQ(w->PickMode(), TwndSimpleSearch::TPickMode::None);
}

TEST_F(SearchWindows, NoTwoToolbarButtonsLookAlike) {
  QPointer<TwndSimpleSearch> w = OpenOverBoth("actnFindMin");
  ASSERT_TRUE(w);
  std::vector<std::pair<std::string, QImage>> pictures;
  for (QAction* a : w->findChild<QToolBar*>()->actions())
    if (!a->isSeparator()) pictures.emplace_back(a->objectName().toStdString(), a->icon().pixmap(16, 16).toImage());
  // All 13 non-separator actions must have a picture, and the pairwise check compares each 16x16
  // image with every later one.
  ASSERT_EQ(pictures.size(), 13u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_FALSE(pictures[i].second.isNull()) << pictures[i].first;
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_NE(pictures[i].second, pictures[j].second) << pictures[i].first << " and " << pictures[j].first;
  }
}

TEST_F(SearchWindows, TitleAndResultNamesFollowTheLanguage) {
  QPointer<TwndSimpleSearch> w = OpenOverBoth("actnFindMax");
  ASSERT_TRUE(w);
  TLanguage::Instance().LoadFile(std::filesystem::path(CURVELLA_SOURCE_DIR) / "langs" / "ru.lng");
  // Both texts are read while Russian is active and English is restored before any check, so later
  // checks and tests run in English whatever the results.
  const QString title = w->windowTitle(), index = w->Grid()->horizontalHeaderItem(2)->text();
  TLanguage::Instance().ResetToEnglish();
  EXPECT_EQ(title, QString::fromUtf8("Максимум"));
  EXPECT_EQ(index, QString::fromUtf8("Номер"));
  EXPECT_EQ(w->windowTitle(), "Maximum");
  EXPECT_EQ(w->Grid()->horizontalHeaderItem(2)->text(), "Index");
}

TEST_F(SearchWindows, DiagramTabsStayWhilePicking) {
  QPointer<TwndSimpleSearch> w = OpenOverBoth("actnFindMax");
  ASSERT_TRUE(w);
  world.W().ExecuteAction("actnDiagNew");
  world.W().Tabs()->setCurrentIndex(0);
  w->Action("actnPick")->trigger();
  world.W().Tabs()->setCurrentIndex(1);
  // While a pick is running the tab change is refused and the first tab stays current; after
  // CancelPick the same change goes through.
  EXPECT_EQ(world.W().Tabs()->currentIndex(), 0);
  w->CancelPick();
  world.W().Tabs()->setCurrentIndex(1);
  EXPECT_EQ(world.W().Tabs()->currentIndex(), 1);
}

TEST_F(SearchWindows, FollowsTheProjectAndClosesWithItsDiagram) {
  QPointer<TwndSimpleSearch> w = OpenOverBoth("actnFindMean");
  ASSERT_TRUE(w);
  QTableWidget* grid = w->Grid();
  ASSERT_EQ(grid->columnCount(), 2) << "graphs in columns for Mean";
  w->FindButton()->click();
  // The mean of alpha's values 0..10 is 5; after the new values {10, 20} it becomes 15.
  EXPECT_EQ(grid->item(0, 0)->text(), "5");
  // Changed values are computed again; a new title rebuilds the headings.
  a->SetValuesXY(TValueArray{0, 1}, TValueArray{10, 20});
  // The recompute is checked only after events are pumped, while the rename below is checked
  // without pumping, so headings are rebuilt at once.
  Pump();
  EXPECT_EQ(grid->item(0, 0)->text(), "15");
  a->SetTitle("renamed");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "renamed");
  // Deleting a listed graph takes its column out.
  world.App->Preferences.NoConfirmDelete = true;
  world.Page().SelectOnly(&b->Series());
  world.W().ExecuteAction("actnEditDelete");
  EXPECT_EQ(grid->columnCount(), 1);
  world.W().ExecuteAction("actnDiagDelete");
  Pump();
  // The QPointer becomes null when the window object is destroyed, so false here shows deleting
  // the diagram destroyed its search window.
  EXPECT_FALSE(w);
  EXPECT_EQ(TwndSimpleSearch::Current(), nullptr);
}

TEST_F(SearchWindows, CloseAllClosesEverySearchWindow) {
  QPointer<TwndSimpleSearch> w1 = OpenOverBoth("actnFindMin");
  QPointer<TwndSimpleSearch> w2 = OpenOverBoth("actnFindAllan");
  ASSERT_TRUE(w1 && w2);
  // Current() is the search window opened last.
  EXPECT_EQ(TwndSimpleSearch::Current(), w2.data());
  world.W().ExecuteAction("actnFindCloseAll");
  Pump();
  EXPECT_FALSE(w1);
  EXPECT_FALSE(w2);
}

// ---- tables ---------------------------------------------------------------------

TEST_F(SearchWindows, CtrlDropOpensTheTableWindowAndAddsItsPairs) {
  // Semicolon-separated with a header line; the last data row has no v value, so v has one value
  // fewer than u.
  world.Dir.Write("runs.csv", "t;u;v\n0;1;2\n1;3;4\n2;5\n");
  const QString file = QString::fromStdString((world.Dir.Path() / "runs.csv").string());
  QStringList seenTitles;
  OnNextDialog([&](QDialog* dlg) {
    auto* w = qobject_cast<TwndOpenTable*>(dlg);
    ASSERT_TRUE(w);
    // The separator is typed into the window's field, so ';' reaches the reader the way a user
    // would enter it.
    QTest::keyClicks(w->SeparatorsEdit(), ";");
    w->AddLine(0, 3);
    for (const TfrmOpenTableLine* line : w->Lines()) seenTitles << line->TitleEdit()->text();
    w->OkButton()->click();
  });
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(file)});
  // Ctrl held on the drop opens the table window instead of adding the file directly.
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::NoButton, Qt::ControlModifier);
  (world.W().*TDropper::Drop())(&drop);
  EXPECT_EQ(seenTitles, (QStringList{"runs [1;2]", "runs [3]"}));
  // Four graphs: alpha and beta from SetUp plus the two column pairs from the table.
  ASSERT_EQ(world.Plot().GraphCount(), 4u);
  TGraph* uv = world.Plot().GraphAt(2);
  EXPECT_EQ(uv->Title(), "runs [1;2]");
  EXPECT_EQ(uv->ValuesY(), (TValueArray{1, 3, 5}));
  TGraph* v = world.Plot().GraphAt(3);
  EXPECT_EQ(v->ValuesX(), (TValueArray{2, 3})) << "generated X counts the header line too";
  EXPECT_EQ(v->ValuesY(), (TValueArray{2, 4}));
  EXPECT_TRUE(world.Prompts.Errors.empty());
  EXPECT_TRUE(world.App->OpenTable.Confirmed());
}

TEST_F(SearchWindows, AddFromFolderStartsAtHomeAndRemembersTheFolder) {
  world.Dir.Write("in/one.txt", "1 2\n2 3\n");
  QString asked;
  const QString folder = QString::fromStdString((world.Dir.Path() / "in").string());
  // ChooseFolder is replaced so no real dialog opens; the lambda records the folder the command
  // starts from and always answers with in.
  world.W().ChooseFolder = [&](const QString& start) {
    asked = start;
    return folder;
  };
  // With no remembered folder the command must start at the home folder; after one run it starts
  // from the folder chosen.
  world.App->Preferences.GraphsOpenCurDir.clear();
  world.W().ExecuteAction("actnAddFolder");
  EXPECT_EQ(asked, QDir::homePath());
  EXPECT_EQ(world.App->Preferences.GraphsOpenCurDir, folder.toStdString());
  // Three graphs: the two from SetUp plus one.txt from the chosen folder.
  EXPECT_EQ(world.Plot().GraphCount(), 3u);
  world.W().ExecuteAction("actnAddFolder");
  EXPECT_EQ(asked, folder);
}

// Both windows as the user sees them; with CURVELLA_DOC_IMAGES set to a
// folder the pictures are written there (docs/images is made this way).
TEST_F(SearchWindows, PicturesOfBothWindows) {
  const QString folder = QString::fromLocal8Bit(qgetenv("CURVELLA_DOC_IMAGES"));
  // Every picture is grabbed and checked for being non-null, but written to disk only when
  // CURVELLA_DOC_IMAGES names a folder.
  auto save = [&](QWidget& w, const char* name) {
    const QImage image = w.grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + "/" + name + ".png"));
  };
  if (!folder.isEmpty()) {
    // The offscreen platform looks for no desktop icon theme; the pictures show the one a desktop has.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
  }
  QPointer<TwndSimpleSearch> w = OpenOverBoth("actnFindCombined1");
  ASSERT_TRUE(w);
  w->X1Edit()->setText("1.5");
  w->X2Edit()->setText("8");
  w->Find();
  w->resize(560, w->height());
  Pump(50);
  save(*w, "search_window");

  world.Dir.Write("pump_test.txt",
                  "# run 7, pump at 40 Hz\ntime\tinlet\toutlet\tflow\n0\t1.02\t0.98\t12.5\n0.5\t1.05\t0.97\t12.9\n"
                  "1\t1.11\t0.95\t13.4\n1.5\t1.18\t0.93\t13.8\n2\t1.22\t0.92\t14.1\n2.5\t1.25\t0.92\t14.3\n");
  // The table window is built directly from a reader and its preview rather than through a drop,
  // so the picture shows set columns and options.
  TGraphAppendParams params(nullptr, (world.Dir.Path() / "pump_test.txt").string());
  TTableFileReader reader(params);
  TOpenTableSettings settings;
  // Two lines are skipped, the comment line and the line of column names, before the data is read.
  settings.Options.SkipFirstLines = 2;
  settings.Columns = {{1, 2}, {1, 3}, {0, 4}};
  TFakePrompts prompts;
  TwndOpenTable table(reader, settings, reader.Preview(settings.Options), prompts, nullptr);
  // A fixed title keeps the temporary folder's path out of the picture.
  table.setWindowTitle("/home/lab/data/pump_test.txt");
  table.resize(640, 520);
  table.show();
  Pump(50);
  save(table, "open_table_window");
}

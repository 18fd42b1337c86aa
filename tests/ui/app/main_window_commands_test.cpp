// Commands of the main window driven as the user would: delete with its
// question and undo, hide and the visibility window, factors and the status
// panels, tabs, files with a failing one, combine through the selection dialog.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include "core/base/texts.h"
#include "core/chart/annotation.h"
#include "core/chart/chart.h"
#include "ui/app/chart_view_page.h"
#include "ui/app/text_viewer.h"
#include "ui/chart/chart_view.h"
#include "ui/chart/legend_box.h"
#include "ui/controls/color_button.h"
#include "ui/dialogs/chart_text.h"
#include "ui/dialogs/graphs_select.h"
#include "ui/tools/data_table.h"
#include "ui/tools/graphs_visibility.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

// Each test starts with three graphs. As the later tests' own notes show, beta is y = 2x and gamma
// is y = 3x on 0..4, five points each. Gamma is added last.
class MainWindowCommands : public ::testing::Test {
protected:
  void SetUp() override {
    world.Start();
    a = world.AddGraph("alpha");
    b = world.AddGraph("beta", 5, 2);
    c = world.AddGraph("gamma", 5, 3);
  }
  // Returns the graph titles in plot order, so deletions and undo can be checked by order as well
  // as by count.
  std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (size_t i = 0; i < world.Plot().GraphCount(); ++i) out.push_back(world.Plot().GraphAt(i)->Title());
    return out;
  }
  TWindowWorld world;
  TGraph *a = nullptr, *b = nullptr, *c = nullptr;
};

// The status panels are read by index: 0 is the graph count, 1 the modified flag, 2 the current
// graph's point count and 5 the current graph's file name.
TEST_F(MainWindowCommands, AddedGraphsFillTheListAndBecomeCurrent) {
  EXPECT_EQ(world.W().GraphList()->count(), 3);
  // With SelectJustAdded, each new graph becomes current, so the last one added, gamma, is both
  // current and the only selected line.
  EXPECT_EQ(world.W().CurrentGraph(), c);  // SelectJustAdded
  EXPECT_EQ(world.Plot().Chart().SelectedSeries(), (std::vector<TLineSeries*>{&c->Series()}));
  EXPECT_EQ(world.W().PanelText(0), QStringLiteral("Graphs: 3"));
  EXPECT_EQ(world.W().PanelText(2), QStringLiteral(" Points: 5"));
  EXPECT_EQ(world.W().PanelText(1), QStringLiteral("Modified"));
  EXPECT_EQ(world.W().PanelText(5), QStringLiteral("gamma.txt"));
}

// A first-time Add shows every file some reader takes, not text files alone.
TEST_F(MainWindowCommands, AddStartsWithEveryReadableDataFile) {
  // The handler records the file dialog's chosen filter and all of its filters, then rejects the
  // dialog, so nothing is added.
  QString shown;
  QStringList all;
  OnNextDialog([&](QDialog* d) {
    if (auto* files = qobject_cast<QFileDialog*>(d)) {
      shown = files->selectedNameFilter();
      all = files->nameFilters();
    }
    d->reject();
  });
  world.W().ExecuteAction("actnAdd");
  EXPECT_TRUE(shown.startsWith(QStringLiteral("All data files ("))) << shown.toStdString();
  for (const char* pattern : {"*.txt", "*.csv", "*.dat"})
    EXPECT_TRUE(shown.contains(QLatin1String(pattern))) << pattern;
  // The combined filter lists only real reader patterns, not a catch-all.
  EXPECT_FALSE(shown.contains(QStringLiteral("*.*")));
  ASSERT_GE(all.size(), 3);
  EXPECT_TRUE(all.last().startsWith(QStringLiteral("All files"))) << "each reader's own filter stays";
}

// All three lines are selected, so a single delete asks one question listing the titles and then
// removes them all.
TEST_F(MainWindowCommands, DeleteThreeSelectedLinesAsksOnceAndOneUndoBringsThemBack) {
  world.Page().SelectAllVisible();
  ASSERT_TRUE(world.W().ExecuteAction("actnEditDelete"));
  ASSERT_EQ(world.Prompts.Questions.size(), 1u);
  // In this multi-line form of the question, each title is followed by '\r'.
  EXPECT_EQ(world.Prompts.Questions[0], TxtFmt("Graph_DeleteConfirm", {"alpha\rbeta\rgamma\r"}));
  EXPECT_TRUE(world.Plot().IsEmpty());
  EXPECT_EQ(world.W().GraphList()->count(), 0);
  // One undo must bring back all three lines in their old order, not just the last one deleted.
  ASSERT_TRUE(world.W().ExecuteAction("actnEditUndo"));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(world.W().GraphList()->count(), 3);
}

// With no line selected, deletion falls back to the graph chosen in the list, index 0 (alpha). Its
// question names the title alone, with no trailing '\r'.
TEST_F(MainWindowCommands, DeleteWithNoLineSelectedDeletesTheCurrentGraphAfterAsking) {
  world.Page().ClearSelection();
  world.W().GraphList()->setCurrentIndex(0);
  world.W().ExecuteAction("actnEditDelete");
  EXPECT_EQ(world.Prompts.Questions, (std::vector<std::string>{TxtFmt("Graph_DeleteConfirm", {"alpha"})}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"beta", "gamma"}));
  // After the deletion, the first remaining graph, beta, becomes current.
  EXPECT_EQ(world.W().CurrentGraph(), world.Plot().GraphAt(0));
}

// With the answer No, both the graphs and the selection of all three stay as they were.
TEST_F(MainWindowCommands, DeleteAnsweredNoKeepsEverything) {
  world.Prompts.YesNo = false;
  world.Page().SelectAllVisible();
  world.W().ExecuteAction("actnEditDelete");
  EXPECT_EQ(world.Plot().GraphCount(), 3u);
  EXPECT_EQ(world.Plot().Chart().SelectedSeries().size(), 3u);
}

TEST_F(MainWindowCommands, NoConfirmDeleteDeletesWithoutAQuestion) {
  // With this preference set, deletion runs without asking, so the question list stays empty.
  world.App->Preferences.NoConfirmDelete = true;
  world.Page().SelectOnly(&b->Series());
  world.W().ExecuteAction("actnEditDelete");
  EXPECT_TRUE(world.Prompts.Questions.empty());
  EXPECT_EQ(Titles(), (std::vector<std::string>{"alpha", "gamma"}));
}

// When the legend is the selected part, Delete hides the legend, leaves the graphs alone and
// clears the line selection.
TEST_F(MainWindowCommands, DeleteWithTheLegendSelectedHidesTheLegendOnly) {
  world.Page().SelectPart(cpLegend, nullptr, nullptr);
  world.W().ExecuteAction("actnEditDelete");
  EXPECT_FALSE(world.Plot().Chart().Legend.Visible);
  EXPECT_EQ(world.Plot().GraphCount(), 3u);
  EXPECT_TRUE(world.Prompts.Questions.empty());
  EXPECT_TRUE(world.Plot().Chart().SelectedSeries().empty());
}

// The graph panel reads visible count and then total: 2 shown of 3.
TEST_F(MainWindowCommands, OneOfThreeHiddenReadsGraphs2Of3) {
  world.Page().SelectOnly(&b->Series());
  world.W().ExecuteAction("actnGrHide");
  EXPECT_FALSE(b->Series().Visible);
  EXPECT_EQ(world.W().PanelText(0), QStringLiteral("Graphs: 2 (3)"));
  EXPECT_TRUE(world.Plot().Chart().SelectedSeries().empty());
}

// The QPointer turns null once the window is destroyed, which the last check relies on.
TEST_F(MainWindowCommands, VisibilityWindowFollowsItsDiagram) {
  b->Series().Visible = false;
  world.W().ExecuteAction("actnGrVisibility");
  QPointer<TwndGraphsVisibility> wnd = world.W().findChild<TwndGraphsVisibility*>();
  ASSERT_TRUE(wnd);
  EXPECT_EQ(wnd->windowTitle(), QStringLiteral("Diagram 1 - Graphs Visibility"));
  QListWidget* list = wnd->List();
  ASSERT_EQ(list->count(), 3);
  // Each item's check mirrors its line's Visible flag. Beta was hidden before the window opened.
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);

  list->item(1)->setCheckState(Qt::Checked);  // shows the line again
  EXPECT_TRUE(b->Series().Visible);
  EXPECT_EQ(world.W().PanelText(0), QStringLiteral("Graphs: 3"));
  // After beta is checked again all three are visible, so inverting hides alpha and gamma, along
  // with beta.
  wnd->InvertSelection();
  EXPECT_FALSE(a->Series().Visible);
  EXPECT_FALSE(c->Series().Visible);

  // Changes made through the plot itself, not the list, must also update the list: alpha's removal
  // shifts beta to row 0, and delta is appended at row 2.
  world.Plot().DeleteGraph(a);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("beta"));
  world.AddGraph("delta");
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("delta"));

  world.Plot().DeleteAllGraphs();
  // Pump lets any deferred deletion run before the QPointer is checked.
  Pump();
  EXPECT_FALSE(wnd);  // closed and freed
}

TEST_F(MainWindowCommands, RenamingAGraphRepaintsTheLegend) {
  auto* view = world.Page().Widget()->findChild<TChartView*>();
  ASSERT_TRUE(view);
  auto legend = [&] {
    // Pump(60) waits for pending paints, so the legend is read only after the window's repaint
    // request has been painted.
    Pump(60);  // only what the window asked to repaint is painted
    QStringList out;
    for (const TLegendEntry& e : view->Layout().Legend.Entries) out += e.Text.Lines.join('|');
    return out;
  };
  // Chosen and selected first, so the rename itself changes nothing else.
  world.W().GraphList()->setCurrentIndex(1);
  // The graph is chosen and selected before the rename, so any legend change afterwards comes from
  // the rename alone.
  world.Page().SelectOnly(&b->Series());
  ASSERT_EQ(legend(), (QStringList{"alpha", "beta", "gamma"}));
  // The input prompt's answer becomes the new title.
  world.Prompts.InputAnswer = "renamed";
  world.W().ExecuteAction("actnGrTitle");
  EXPECT_EQ(world.W().GraphList()->itemText(1), QStringLiteral("renamed"));
  EXPECT_EQ(legend(), (QStringList{"alpha", "renamed", "gamma"}));
}

// The window's checkboxes are toggled directly, and the effect on the chart selection is checked
// after each toggle.
TEST_F(MainWindowCommands, HidingASelectedLineInTheVisibilityWindowDropsItFromTheSelection) {
  world.W().ExecuteAction("actnGrVisibility");
  QPointer<TwndGraphsVisibility> wnd = world.W().findChild<TwndGraphsVisibility*>();
  ASSERT_TRUE(wnd);
  QListWidget* list = wnd->List();
  // `selected` is a reference to the chart's own vector, so each later check sees the current
  // selection.
  const auto& selected = world.Plot().Chart().SelectedSeries();

  // One of three selected lines hidden: the other two stay, the first of them current.
  world.Page().SelectAllVisible();
  // Hiding beta from all three selected lines leaves alpha and gamma selected, and the selected
  // part stays the series.
  list->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(selected, (std::vector<TLineSeries*>{&a->Series(), &c->Series()}));
  EXPECT_EQ(world.Page().SelectedPart(), cpSeries);

  // The only selected line hidden: nothing is left selected.
  world.Page().SelectOnly(&a->Series());
  // Hiding alpha, the only selected line, empties the selection, and the selected part falls back
  // to the background.
  list->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(world.Page().SelectedPart(), cpBackground);

  // Hiding a line that is not selected leaves the selection alone.
  world.Page().SelectOnly(&c->Series());
  // Beta was hidden above, so it is shown again first, so that the uncheck really hides a line
  // that is not selected.
  list->item(1)->setCheckState(Qt::Checked);
  list->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(selected, (std::vector<TLineSeries*>{&c->Series()}));
}

TEST_F(MainWindowCommands, ToolWindowsOpenOverTheMainWindow) {
  // A fixed geometry, pumped before measuring, gives a known main-window centre to compare the
  // tool windows against.
  world.W().setGeometry(200, 150, 500, 400);
  Pump();
  const QPoint centre = world.W().frameGeometry().center();
  // A tool window counts as centred when its frame centre lies within 4 pixels (Manhattan
  // distance) of the main window's frame centre.
  auto near = [&](QWidget* w) { return (w->frameGeometry().center() - centre).manhattanLength() <= 4; };
  world.W().ExecuteAction("actnGrVisibility");
  auto* visibility = world.W().findChild<TwndGraphsVisibility*>();
  ASSERT_TRUE(visibility);
  EXPECT_TRUE(near(visibility)) << visibility->frameGeometry().x() << "," << visibility->frameGeometry().y();

  // The internal viewer needs a source file that exists, so alpha gets one.
  a->Source = world.Dir.Write("trace.txt", "1 2\n");
  world.W().GraphList()->setCurrentIndex(0);
  world.W().ExecuteAction("actnGrOpenInternal");
  auto* viewer = world.W().findChild<TwndTextView*>();
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(near(viewer)) << viewer->frameGeometry().x() << "," << viewer->frameGeometry().y();
}

TEST_F(MainWindowCommands, VisibilityWindowClosesWithItsDiagram) {
  world.W().ExecuteAction("actnGrVisibility");
  QPointer<TwndGraphsVisibility> wnd = world.W().findChild<TwndGraphsVisibility*>();
  ASSERT_TRUE(wnd);
  // Deleting the diagram must also close the visibility window opened for it.
  world.W().ExecuteAction("actnDiagDelete");
  Pump();
  EXPECT_FALSE(wnd);
}

TEST_F(MainWindowCommands, FactorMenuSetsTheDiagramFactorAndThePanel) {
  // The flag is cleared first, so the later check proves that the factor change itself marked the
  // project modified.
  world.W().Project()->Modified = false;
  QMenu* menu = world.W().FactorMenu(true);
  // aboutToShow is emitted by hand, as opening the menu would, so that the menu's items are
  // prepared before they are triggered.
  emit menu->aboutToShow();
  for (QAction* item : menu->actions())
    if (item->objectName() == QStringLiteral("itFactorKilo")) item->trigger();
  // Kilo sets an X factor of 3. The plot, the window and panel 3 (" X: ×1e3") must all agree.
  EXPECT_EQ(world.Plot().FactorX, 3);
  EXPECT_EQ(world.W().FactorX(), 3);
  EXPECT_EQ(world.W().PanelText(3), QStringLiteral(" X: \u00D71e3"));
  EXPECT_TRUE(world.W().Project()->Modified) << "the factor is kept in the project: an unsaved change";
  // When the menu is prepared again, only the kilo item may be checked.
  emit menu->aboutToShow();
  for (QAction* item : menu->actions())
    EXPECT_EQ(item->isChecked(), item->objectName() == QStringLiteral("itFactorKilo")) << item->objectName().toStdString();
  // In the other axis's menu, item 8 is the one for no factor.
  EXPECT_EQ(world.W().FactorMenu(false)->actions().at(8)->text(), QStringLiteral("None (\u00D71)"));
}

TEST_F(MainWindowCommands, FactorPanelTexts) {
  // The decimal separator comes from the current locale, so the expected texts below build it in
  // instead of fixing it.
  const QString sep = QLocale().decimalPoint();
  // Factors 0..2 and 18 appear as 1, 10, 100 and 1e18, while -1 and -2 appear as decimals and -6
  // as 1e-6. Panel 4 shows these after " Y: ×".
  const std::pair<int, QString> cases[] = {{0, "1"},   {1, "10"},        {2, "100"},           {-1, "0" + sep + "1"},
                                           {-2, "0" + sep + "01"}, {-6, "1e-6"}, {18, "1e18"}};
  for (const auto& [factor, text] : cases) {
    world.W().SetFactor(false, factor);
    EXPECT_EQ(world.W().PanelText(4), QStringLiteral(" Y: \u00D7") + text) << factor;
  }
}

TEST_F(MainWindowCommands, FitSelectionWithoutSelectedLineFitsTheCurrentGraph) {
  world.Page().ClearSelection();
  // With nothing selected, the fit uses the current graph, beta, whose points run over X 0..4 and
  // Y 0..8.
  world.W().GraphList()->setCurrentIndex(1);  // beta: y = 2x on 0..4
  world.W().ExecuteAction("actnLimitFitSelected");
  const TChart& chart = world.Plot().Chart();
  // Fitting sets the limits by hand, so the axis stops being automatic until actnLimitAuto turns
  // that back on.
  EXPECT_FALSE(chart.BottomAxis.Automatic());
  EXPECT_DOUBLE_EQ(chart.BottomAxis.Minimum, 0);
  EXPECT_DOUBLE_EQ(chart.BottomAxis.Maximum, 4);
  EXPECT_DOUBLE_EQ(chart.LeftAxis.Minimum, 0);
  EXPECT_DOUBLE_EQ(chart.LeftAxis.Maximum, 8);
  world.W().ExecuteAction("actnLimitAuto");
  EXPECT_TRUE(chart.BottomAxis.Automatic());
  EXPECT_TRUE(chart.LeftAxis.Automatic());
}

TEST_F(MainWindowCommands, ZoomChangesOnlyItsOwnAxisAroundTheCentre) {
  // Zooms are animated by default (the preference is on): wait for the end of each.
  auto* view = world.Page().Widget()->findChild<TChartView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->AnimatedZoom());
  // The wait stops as soon as the zoom animation ends, or after 300 pumps of 10, whichever comes
  // first.
  const auto settle = [view] {
    for (int i = 0; i < 300 && view->ZoomAnimating(); ++i) Pump(10);
  };
  // With all three lines selected by SetUp, the fit uses the widest one, gamma.
  world.W().ExecuteAction("actnLimitFitSelected");  // gamma: X 0..4, Y 0..12
  settle();
  world.W().ExecuteAction("actnLimitZoomInX");
  settle();
  const TChart& chart = world.Plot().Chart();
  // Zoom in X divides the width by 1.05 about the centre: 4 becomes about 3.8095, the centre stays
  // at 2 and the Y maximum stays at 12.
  EXPECT_NEAR(chart.BottomAxis.Maximum - chart.BottomAxis.Minimum, 4 / 1.05, 1e-9);
  EXPECT_NEAR((chart.BottomAxis.Maximum + chart.BottomAxis.Minimum) / 2, 2, 1e-9);
  EXPECT_DOUBLE_EQ(chart.LeftAxis.Maximum, 12);
  world.W().ExecuteAction("actnLimitZoomOutY");
  settle();
  // Zoom out Y divides the height by 0.95: 12 becomes about 12.6316.
  EXPECT_NEAR(chart.LeftAxis.Maximum - chart.LeftAxis.Minimum, 12 / 0.95, 1e-9);
}

TEST_F(MainWindowCommands, SumWithTwoChosenAddsOneGraphAndWithOneAddsNothing) {
  // The dialog starts from the chart selection, all three lines. The handler unchecks gamma, so
  // only alpha and beta are summed.
  world.Page().SelectAllVisible();
  OnNextDialog([](QDialog* dlg) {
    auto* select = qobject_cast<TwndGraphsSelect*>(dlg);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->windowTitle(), QStringLiteral("Graphs Sum"));
    select->List()->item(2)->setCheckState(Qt::Unchecked);
    dlg->accept();
  });
  world.W().ExecuteAction("actnPlotSum");
  ASSERT_EQ(world.Plot().GraphCount(), 4u);
  // At x = 4, alpha gives 4 and beta gives 8, so the sum is 12.
  EXPECT_DOUBLE_EQ(world.Plot().GraphAt(3)->ValueY(4), 4 + 8);  // alpha + beta

  // With a single line chosen there is nothing to add up, so no graph is created.
  world.Page().SelectOnly(&a->Series());
  OnNextDialog([](QDialog* dlg) { dlg->accept(); });
  world.W().ExecuteAction("actnPlotSum");
  EXPECT_EQ(world.Plot().GraphCount(), 4u);
}

TEST_F(MainWindowCommands, SelectGraphsDialogSetsTheChartSelectionInItsOrder) {
  world.Page().ClearSelection();
  OnNextDialog([](QDialog* dlg) {
    auto* select = static_cast<TwndGraphsSelect*>(dlg);
    // Gamma is checked before alpha, yet the selection follows list order: alpha, then gamma.
    select->List()->item(2)->setCheckState(Qt::Checked);
    select->List()->item(0)->setCheckState(Qt::Checked);
    dlg->accept();
  });
  world.W().ExecuteAction("actnEditSelect");
  EXPECT_EQ(world.Plot().Chart().SelectedSeries(), (std::vector<TLineSeries*>{&a->Series(), &c->Series()}));
  EXPECT_EQ(world.Page().SelectedPart(), cpSeries);
}

TEST_F(MainWindowCommands, AddTitleToPresetsJoinsLinesAndKeepsOneCopy) {
  // The lines are joined with a space and trimmed at the ends: "Resonance" + " " + " of the cavity
  // " gives "Resonance  of the cavity", with two inner spaces.
  world.Plot().Chart().Title.Lines = {"Resonance", " of the cavity "};
  world.Page().SelectPart(cpTitle, nullptr, nullptr);
  world.W().ExecuteAction("actnToolTitlePresetsAddTo");
  // Adding the same title a second time keeps the single copy.
  world.W().ExecuteAction("actnToolTitlePresetsAddTo");
  EXPECT_EQ(world.App->Preferences.TitlePresets, (std::vector<std::string>{"Resonance  of the cavity"}));
}

TEST_F(MainWindowCommands, PasteFormatOnTheFrameWithEmptyClipboardSaysSo) {
  QApplication::clipboard()->clear();
  // With an empty clipboard, pasting a format onto the frame ends in one information message and
  // changes nothing.
  world.Page().SelectPart(cpFrame, nullptr, nullptr);
  world.W().ExecuteAction("actnEditPasteFormat");
  EXPECT_EQ(world.Prompts.Infos, (std::vector<std::string>{"Clipboard does not contain data in an appropriate format"}));
}

TEST_F(MainWindowCommands, CopyAndPasteFormatOfALine) {
  // A width of 4 gives the copied format a value that can be seen after it is pasted onto beta.
  a->Series().Format().LinePen.Width = 4;
  world.Page().SelectOnly(&a->Series());
  world.W().ExecuteAction("actnEditCopyFormat");
  world.Page().SelectOnly(&b->Series());
  world.W().ExecuteAction("actnEditPasteFormat");
  EXPECT_EQ(b->Series().Format().LinePen.Width, 4);
  EXPECT_TRUE(world.Prompts.Infos.empty());
}

TEST_F(MainWindowCommands, PasteAddsTheClipboardGraph) {
  // Three tab-separated rows become one new graph with three points.
  QApplication::clipboard()->setText(QStringLiteral("1\t10\n2\t20\n3\t30\n"));
  world.W().ExecuteAction("actnEditPaste");
  ASSERT_EQ(world.Plot().GraphCount(), 4u);
  EXPECT_EQ(world.Plot().GraphAt(3)->ValueCount(), 3u);
  // An empty clipboard adds no graph and shows the Clipbrd_NoTrueData message instead.
  QApplication::clipboard()->clear();
  world.W().ExecuteAction("actnEditPaste");
  EXPECT_EQ(world.Prompts.Infos.back(), Txt("Clipbrd_NoTrueData"));
}

TEST_F(MainWindowCommands, OpenInExternalViewerUsesAnArgumentListAndXdgOpenByDefault) {
  const std::string file = world.Dir.Write("trace.txt", "1 2\n3 4\n");
  a->Source = file;
  world.W().GraphList()->setCurrentIndex(0);
  QString program;
  QStringList args;
  // The StartDetached hook captures the program and arguments instead of starting a process, and
  // reports success.
  world.W().StartDetached = [&](const QString& p, const QStringList& l) {
    program = p;
    args = l;
    return true;
  };
  world.W().ExecuteAction("actnGrOpenExternal");
  EXPECT_EQ(program, QStringLiteral("xdg-open"));
  // The file goes as the single argument, not inside a command line.
  EXPECT_EQ(args, QStringList{QString::fromStdString(file)});

  // A source file that does not exist is reported with the graph's title, and no viewer is
  // started.
  b->Source = world.Dir.Path().string() + "/gone.txt";
  world.W().GraphList()->setCurrentIndex(1);
  world.W().ExecuteAction("actnGrOpenExternal");
  EXPECT_EQ(world.Prompts.Infos, (std::vector<std::string>{TxtFmt("Graph_SourceNoFile", {"beta"})}));
}

TEST_F(MainWindowCommands, ARelativeSourceIsFoundBesideTheProject) {
  // The project lies in another folder than the one the program runs in.
  world.Dir.Write("proj/data/trace.txt", "1 2\n3 4\n");
  // The project's file name alone determines the folder that a relative source is resolved
  // against.
  world.W().Project()->FileName = (world.Dir.Path() / "proj" / "p.cprj").string();
  a->Source = "data/trace.txt";
  world.W().GraphList()->setCurrentIndex(0);
  QStringList args;
  world.W().StartDetached = [&](const QString&, const QStringList& l) {
    args = l;
    return true;
  };
  world.W().ExecuteAction("actnGrOpenExternal");
  // "data/trace.txt" resolves to the project folder's data/trace.txt.
  EXPECT_EQ(args, QStringList{QString::fromStdString((world.Dir.Path() / "proj" / "data" / "trace.txt").string())});

  world.W().ExecuteAction("actnGrOpenInternal");
  Pump();
  EXPECT_TRUE(world.Prompts.Infos.empty());
  // The internal viewer opens the same resolved file without any message, and exactly one viewer
  // window exists.
  const auto viewers = world.W().findChildren<TwndTextView*>();
  ASSERT_EQ(viewers.size(), 1);
  EXPECT_TRUE(viewers[0]->isVisible());
  viewers[0]->close();

  // Not beside the project: missing.
  a->Source = "data/elsewhere.txt";
  world.W().ExecuteAction("actnGrOpenInternal");
  EXPECT_EQ(world.Prompts.Infos, (std::vector<std::string>{TxtFmt("Graph_SourceNoFile", {"alpha"})}));
}

TEST_F(MainWindowCommands, AViewerThatCannotStartIsReportedWithItsName) {
  const std::string file = world.Dir.Write("trace.txt", "1 2\n");
  a->Source = file;
  world.W().GraphList()->setCurrentIndex(0);
  const std::string viewer = (world.Dir.Path() / "no-such-viewer").string();
  // The test relies on the command reading ExternalEditor from curvella.ini when it runs, since
  // the file is written after the window has started.
  world.Dir.Write("curvella.ini", "[PREFERENCES]\nExternalEditor=" + viewer + "\n");
  world.W().ExecuteAction("actnGrOpenExternal");
  ASSERT_EQ(world.Prompts.Errors.size(), 1u);
  EXPECT_NE(world.Prompts.Errors[0].find("\"" + viewer + "\""), std::string::npos) << world.Prompts.Errors[0];
  // The system's reason follows the name.
  EXPECT_GT(world.Prompts.Errors[0].size(), TxtFmt("Viewer_NotStarted", {viewer, ""}).size());

  // A hook that reports failure must also end in an error, a second one.
  world.W().StartDetached = [](const QString&, const QStringList&) { return false; };
  world.W().ExecuteAction("actnGrOpenExternal");
  EXPECT_EQ(world.Prompts.Errors.size(), 2u);
}

TEST_F(MainWindowCommands, ACommandClearsTheButtonHintFromTheStatusBar) {
  // The status tip event puts a hint in the status bar, as hovering over a button would.
  QStatusTipEvent hint(QStringLiteral("Open file of selected graph in external viewer"));
  QApplication::sendEvent(&world.W(), &hint);  // as the mouse over a button does
  ASSERT_FALSE(world.W().statusBar()->currentMessage().isEmpty());
  world.W().ExecuteAction("actnEditSelectAll");
  EXPECT_TRUE(world.W().statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowCommands, EditFormulaOfADataGraphSaysItHasNone) {
  world.W().GraphList()->setCurrentIndex(0);
  // Alpha was built from data and has no formula, so the command only reports that.
  world.W().ExecuteAction("actnGrFormula");
  EXPECT_EQ(world.Prompts.Infos, (std::vector<std::string>{TxtFmt("Graph_NoFormula", {"alpha"})}));
}

TEST_F(MainWindowCommands, DesignedDisabledActionsDoNothing) {
  for (const char* name : {"actnEditCut", "actnAddFormula1", "actnGrBringToFront", "actnEditSelectNone", "actnGrExport"})
    EXPECT_FALSE(world.W().ExecuteAction(name)) << name;
  EXPECT_FALSE(world.W().Action("actnAddManual")->isVisible());
  // The "caption" property holds the menu text, which can differ from the tooltip: the caption has
  // "...", the tooltip does not.
  EXPECT_EQ(world.W().Action("actnEditPasteTable")->property("caption").toString(), QStringLiteral("Paste as Table"));
  EXPECT_EQ(world.W().Action("actnModDespike")->property("caption").toString(), QStringLiteral("Remove Spikes..."));
  EXPECT_EQ(world.W().Action("actnModDespike")->toolTip(), QStringLiteral("Remove Spikes"));
  EXPECT_EQ(world.W().Action("actnModDespike")->statusTip(), QStringLiteral("Remove accidental spikes from trending graph"));
}

// Whatever moves the graph list, the data table and the line toolbar show its graph.
TEST(MainWindowCurrentGraph, ListTableAndLineToolbarShowTheSameGraph) {
  // The preference is turned off, so a later graph does not become current just because it was
  // added.
  TWindowWorld world("[PREFERENCES]\nSelectJustAdded=0\n");
  world.Start();
  // The data table's dock is shown, so the table is in use while the current graph changes.
  world.W().DataTableDock()->show();
  Pump();
  auto* color = world.W().findChild<TKavColorButton*>();
  auto* width = world.W().findChild<QSpinBox*>(QStringLiteral("seLineWidth"));
  ASSERT_TRUE(color && width);
  auto expectShown = [&](TGraph* g, const char* when) {
    EXPECT_EQ(world.W().CurrentGraph(), g) << when;
    EXPECT_EQ(world.W().DataTable()->ShownSeries(), &g->Series()) << when;
    EXPECT_EQ(color->Color(), g->Series().Format().Color) << when;
    EXPECT_EQ(width->value(), g->Series().Format().LinePen.Width) << when;
  };

  TGraph* a = world.AddGraph("alpha");
  expectShown(a, "the first graph fills the empty list");

  TGraph* b = world.AddGraph("beta");
  expectShown(a, "a later one is not taken");
  // XOR with 0xffffff gives beta a colour different from alpha's, and +2 a different width, so the
  // toolbar's values can show which graph it shows.
  b->Series().Format().Color = a->Series().Format().Color ^ 0xffffff;
  b->Series().Format().LinePen.Width = a->Series().Format().LinePen.Width + 2;

  // Deleting the current graph makes beta current, and the table and toolbar must follow it.
  world.Plot().DeleteGraph(a);
  expectShown(b, "the current one deleted");
}

// ---- diagrams and tabs -------------------------------------------------------

class MainWindowTabs : public ::testing::Test {
protected:
  // The three new diagrams join the first one, making four tabs, and the last one made is current.
  void SetUp() override {
    world.Start();
    for (int i = 0; i < 3; ++i) world.W().ExecuteAction("actnDiagNew");
  }
  QString CurrentTitle() { return world.W().Tabs()->tabText(world.W().Tabs()->currentIndex()); }
  TWindowWorld world;
};

TEST_F(MainWindowTabs, NewDiagramsGetDefaultTitlesAndBecomeActive) {
  ASSERT_EQ(world.W().Tabs()->count(), 4);
  EXPECT_EQ(world.W().Tabs()->currentIndex(), 3);
  EXPECT_EQ(CurrentTitle(), QStringLiteral("Diagram 4"));
  // The current plot is the project's fourth item, so the tab order and the project order match.
  EXPECT_EQ(world.W().CurrentPlot(), world.W().Project()->Items(3));
}

TEST_F(MainWindowTabs, DeletingTheCurrentTabActivatesItsRightNeighbourOrTheNewLast) {
  // Tab 2 is "Diagram 3". Once it is deleted, its right neighbour, "Diagram 4", moves to index 2
  // and becomes current.
  world.W().Tabs()->setCurrentIndex(2);
  world.W().ExecuteAction("actnDiagDelete");
  EXPECT_EQ(world.Prompts.Questions.back(), TxtFmt("Plot_DeleteConfirm", {"Diagram 3"}));
  EXPECT_EQ(world.W().Tabs()->currentIndex(), 2);
  EXPECT_EQ(CurrentTitle(), QStringLiteral("Diagram 4"));
  EXPECT_EQ(world.W().CurrentPlot()->Title(), "Diagram 4");
  // With no right neighbour left, deleting the last tab activates the new last one, "Diagram 2".
  world.W().ExecuteAction("actnDiagDelete");  // the last tab
  EXPECT_EQ(CurrentTitle(), QStringLiteral("Diagram 2"));
}

TEST_F(MainWindowTabs, DeletingTheLastDiagramLeavesANewEmptyOne) {
  // After all four are deleted, one new empty diagram remains, and its number (5) goes on from the
  // ones made before.
  for (int i = 0; i < 4; ++i) world.W().ExecuteAction("actnDiagDelete");
  ASSERT_EQ(world.W().Tabs()->count(), 1);
  EXPECT_EQ(CurrentTitle(), QStringLiteral("Diagram 5"));
  EXPECT_TRUE(world.W().CurrentPlot()->IsEmpty());
}

TEST_F(MainWindowTabs, EachDiagramKeepsItsCurrentGraph) {
  world.W().Tabs()->setCurrentIndex(0);
  world.AddGraph("p");
  world.AddGraph("q");
  // Alpha ("p") is made current in diagram 1, and switching back to it must restore that choice.
  world.W().GraphList()->setCurrentIndex(0);
  world.W().Tabs()->setCurrentIndex(1);
  // Diagram 2 has no graphs, so its list is empty and it has no current graph.
  EXPECT_EQ(world.W().GraphList()->count(), 0);
  EXPECT_EQ(world.W().CurrentGraph(), nullptr);
  world.W().Tabs()->setCurrentIndex(0);
  EXPECT_EQ(world.W().GraphList()->currentText(), QStringLiteral("p"));
}

TEST_F(MainWindowTabs, RenameFromTheTabAsksForTheTitle) {
  world.Prompts.InputAnswer = "Spectra";
  world.W().Tabs()->setCurrentIndex(1);
  world.W().ExecuteAction("actnDiagRename");
  EXPECT_EQ(world.W().Tabs()->tabText(1), QStringLiteral("Spectra"));
}

// ---- files -------------------------------------------------------------------

TEST(MainWindowFiles, AddingFilesReportsTheFailingOneAndGoesOnWhenAsked) {
  TWindowWorld world;
  world.Start();
  const std::string good1 = world.Dir.Write("one.txt", "1 10\n2 20\n3 30\n");
  const std::string bad = world.Dir.Write("bad.txt", "no numbers here\n");
  const std::string good2 = world.Dir.Write("two.txt", "1 1\n2 4\n");
  // The bad file sits between two good ones. The answer to the question lets the third one still
  // be read.
  world.W().AddGraphFiles({good1, bad, good2}, nullptr);
  EXPECT_EQ(world.Plot().GraphCount(), 2u);
  // One question: the failure, and whether to go on with the rest.
  ASSERT_EQ(world.Prompts.Questions.size(), 1u);
  // rfind(..., 0) == 0 checks that the question begins with the read error for the bad file, and
  // the next check finds the go-on text after it.
  EXPECT_EQ(world.Prompts.Questions[0].rfind(TxtFmt("Err_ReadData", {bad}), 0), 0u);
  EXPECT_NE(world.Prompts.Questions[0].find(Txt("Err_FileTryNext")), std::string::npos);
  EXPECT_TRUE(world.Prompts.Errors.empty());
  EXPECT_EQ(world.W().GraphList()->count(), 2);
  // The last file read, "two", is current.
  EXPECT_EQ(world.W().CurrentGraph()->Title(), "two");
  EXPECT_EQ(world.W().PanelText(0), QStringLiteral("Graphs: 2"));
}

TEST(MainWindowFiles, NewProjectAsksToSaveAModifiedProject) {
  TWindowWorld world;
  world.Start();
  world.AddGraph("a");
  // Cancel stops New Project and leaves the graph in place. No then discards the project without
  // saving it.
  world.Prompts.YesNoCancelAnswer = TAnswer::Cancel;
  world.W().ExecuteAction("actnProjectNew");
  EXPECT_EQ(world.Plot().GraphCount(), 1u);
  world.Prompts.YesNoCancelAnswer = TAnswer::No;
  world.W().ExecuteAction("actnProjectNew");
  ASSERT_EQ(world.W().Tabs()->count(), 1);
  EXPECT_TRUE(world.W().CurrentPlot()->IsEmpty());
  EXPECT_EQ(world.W().Tabs()->tabText(0), QStringLiteral("Diagram 1"));
  // A fresh project has not been modified, so panel 1 is empty.
  EXPECT_EQ(world.W().PanelText(1), QString());
}

TEST(MainWindowFiles, CloseIsRefusedWhenTheSaveRequestIsCancelled) {
  TWindowWorld world;
  world.Start();
  world.AddGraph("a");
  world.Prompts.YesNoCancelAnswer = TAnswer::Cancel;
  // close() returns false after Cancel, and the project stays open. After No, the window closes
  // and the project is released.
  EXPECT_FALSE(world.W().close());
  EXPECT_NE(world.W().Project(), nullptr);
  world.Prompts.YesNoCancelAnswer = TAnswer::No;
  EXPECT_TRUE(world.W().close());
  EXPECT_EQ(world.W().Project(), nullptr);
}

TEST_F(MainWindowCommands, ChartMenuOpensOnRightClicksButNotAfterAScroll) {
  auto* page = dynamic_cast<TChartViewPage*>(&world.Page());
  ASSERT_NE(page, nullptr);
  TChartView* view = page->View();
  QMenu* menu = world.W().ChartContextMenu();
  const QPoint centre = view->rect().center();

  // A right click with no movement opens the chart's context menu. This one is the first click
  // since start.
  QTest::mouseClick(view, Qt::RightButton, {}, centre);  // the very first click after start
  EXPECT_TRUE(menu->isVisible());
  menu->hide();

  // A right-button drag scrolls, so the release at its end must open no menu.
  QTest::mousePress(view, Qt::RightButton, {}, centre);
  QTest::mouseMove(view, centre + QPoint(40, 25));
  QTest::mouseRelease(view, Qt::RightButton, {}, centre + QPoint(40, 25));
  EXPECT_FALSE(menu->isVisible()) << "the release that ends a scroll opens no menu";

  // A plain right click after the scroll opens the menu again.
  QTest::mouseClick(view, Qt::RightButton, {}, centre);
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
}

TEST_F(MainWindowCommands, ModifiedPanelFollowsSavesAndRenames) {
  TPlots& project = *world.W().Project();
  EXPECT_EQ(world.W().PanelText(1), QStringLiteral("Modified"));
  const std::string file = (world.Dir.Path() / "p.cprj").string();
  // Marking the project as not new and giving it a file name lets Save write the file without
  // asking for a name.
  project.IsNew = false;
  project.FileName = file;
  world.W().ExecuteAction("actnProjectSave");
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(world.W().PanelText(1), QString());
  world.Prompts.InputAnswer = "Spectra";
  // Renaming the diagram marks the project modified again, and panel 1 shows it.
  world.W().ExecuteAction("actnDiagRename");
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(world.W().PanelText(1), QStringLiteral("Modified"));
}

TEST_F(MainWindowCommands, AnAnnotationIsEditedNotAppended) {
  auto note = std::make_unique<TAnnotationTool>();
  TAnnotationTool* tool = note.get();
  // The chart takes ownership of the tool, while `tool` keeps a plain pointer for the checks that
  // follow.
  world.Plot().Chart().AddTool(std::move(note));
  const size_t tools = world.Plot().Chart().ToolCount();
  // With the annotation given as the selected tool, the context menu's Title item edits the
  // annotation.
  world.Page().SelectPart(cpBackground, nullptr, tool);
  world.W().PrepareChartContextMenu();
  QAction* title = world.W().ChartContextMenu()->findChild<QAction*>(QStringLiteral("itContextTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->isVisible());
  EXPECT_TRUE(title->isEnabled());
  // The zero-delay timer fires once the modal text dialog is running. It edits the text and
  // accepts, which lets trigger() below return.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<TwndChartText*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->Text()->setPlainText("edited");
    dlg->accept();
  });
  title->trigger();
  EXPECT_EQ(tool->Text, "edited");
  // The tool count is unchanged, so the annotation was edited in place and no new one was added.
  EXPECT_EQ(world.Plot().Chart().ToolCount(), tools);
}

TEST_F(MainWindowCommands, ToolbarsMenuListsTheNineInItsOrder) {
  QMenu* menu = world.W().findChild<QMenu*>(QStringLiteral("mnuToolbars"));
  ASSERT_NE(menu, nullptr);
  // The menu is built when it is about to show, so the signal is emitted before its entries are
  // read.
  emit menu->aboutToShow();
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  // The nine toolbar names are listed in alphabetical order.
  EXPECT_EQ(texts, (QStringList{"Add", "Edit", "Graph", "Limits", "Modify", "Plot", "Project", "Search", "Tools"}));
  // The graph list, the width spin and the two buttons are three groups.
  QStringList groups;
  for (QAction* a : world.W().Toolbar("ToolbarGraph")->actions())
    if (a->isSeparator()) groups << "|";
  // The Graph toolbar is expected to hold exactly four separators.
  EXPECT_EQ(groups.size(), 4);
}

}  // namespace
}  // namespace curvella::ui::test

// Save Diagram as Image, Copy as a picture and Copy Graph Data driven through
// the main window: the options window's size rules, the final name's
// question, the remembered settings, and the text of the visible part.
#include "ui/app/chart_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>
#include <sys/stat.h>


#include "core/chart/chart.h"
#include "core/chart/multi_selector.h"
#include "core/settings/prop_saver.h"
#include "ui/dialogs/copy_graph_data.h"
#include "ui/dialogs/save_img.h"
#include "ui/export/chart_looks.h"
#include "window_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {

// Yields null for any dialog that is not the image options window, so callers assert on it before
// they touch its boxes.
TwndSaveImg* SaveWindow(QDialog* dlg) { return qobject_cast<TwndSaveImg*>(dlg); }

// A save dialog that answers with a fixed name and filter and records what it was shown.
struct TFakeFileDialog {
  // The bare name handed back as the user's choice; the command decides whether to append the
  // filter's extension.
  std::string Name;
  // Filter index returned with the name; the tests use 4 for JPEG and 6 for a name that ends up as
  // .png.
  int Filter = 1;
  // Filled in on each call with what the command offered, so a test can check the folder and
  // filter remembered from the previous save.
  std::string SeenFolder, SeenFilter;
  int SeenIndex = 0;
  // The returned function captures this, so the fake must outlive every call; it always answers
  // with a choice and never with a cancel.
  TImageFileAsker Asker() {
    return [this](QWidget*, const std::string& folder, const std::string& filter, int index) {
      SeenFolder = folder;
      SeenFilter = filter;
      SeenIndex = index;
      return std::optional<TFileChoice>(TFileChoice{Name, Filter});
    };
  }
};

}  // namespace

// ===========================================================================
// the options window
// ===========================================================================

TEST(SaveImageWindow, SizeRules) {
  TChart chart;
  TChartLooksGuard looks(chart, nullptr);
  TImageExportSettings s;  // 0 by 0: the chart's size, and "as visible" ticks itself
  {
    // 640 by 480 is the visible chart size; with 0 by 0 stored, the boxes take that size and "as
    // visible" is ticked.
    TwndSaveImg w(s, TExportOptions::None, QSize(640, 480), looks, nullptr);
    EXPECT_EQ(w.WidthBox()->value(), 640);
    EXPECT_EQ(w.HeightBox()->value(), 480);
    EXPECT_TRUE(w.SameAsVisibleBox()->isChecked());
    // Any edit to a size box unticks "as visible"; Proportional is off by default, so the height
    // stays.
    w.WidthBox()->setValue(641);
    EXPECT_FALSE(w.SameAsVisibleBox()->isChecked());
    EXPECT_EQ(w.HeightBox()->value(), 480);  // proportions are not kept
    // Clicking "as visible" again puts the visible 640 back.
    w.SameAsVisibleBox()->click();
    EXPECT_EQ(w.WidthBox()->value(), 640);
    EXPECT_TRUE(w.SameAsVisibleBox()->isChecked());
  }
  s.Width = 800;
  s.Height = 600;
  // With 800 by 600 stored the ratio is 4:3, so width 400 gives height 300, and height 600 gives
  // width 800.
  s.Proportional = true;
  {
    TwndSaveImg w(s, TExportOptions::None, QSize(640, 480), looks, nullptr);
    EXPECT_FALSE(w.SameAsVisibleBox()->isChecked());
    w.WidthBox()->setValue(400);
    EXPECT_EQ(w.HeightBox()->value(), 300);
    w.HeightBox()->setValue(600);
    EXPECT_EQ(w.WidthBox()->value(), 800);
    // Ticking the box again takes the ratio of the sizes shown then.
    w.ConstrainBox()->setChecked(false);
    w.HeightBox()->setValue(200);
    // Unticked, the height went to 200 while the width stayed 800, so the new ratio is 4:1 and
    // width 400 gives height 100.
    w.ConstrainBox()->setChecked(true);
    w.WidthBox()->setValue(400);
    EXPECT_EQ(w.HeightBox()->value(), 100);
    // Only accept writes the boxes back into s, which the checks after the block read.
    w.accept();
  }
  EXPECT_EQ(s.Width, 400);
  EXPECT_EQ(s.Height, 100);
  EXPECT_TRUE(s.Proportional);
  // The stored 800 by 600 differed from the visible size, so "as visible" was never ticked in this
  // window.
  EXPECT_FALSE(s.AsScreenSize);
}

// The looks guard applies the stored looks to the chart as soon as the window opens and puts the
// chart back when the guard leaves scope, whatever the boxes showed last.
TEST(SaveImageWindow, GroupOfTheFormatAndLooksAtOnce) {
  TChart chart;
  auto& selector = EnsureMultiSelector(chart);
  const TColor grey = chart.BackColor;
  TImageExportSettings s;
  s.JpgQuality = 33;
  {
    TChartLooksGuard looks(chart, &selector);
    // Only the group of the chosen format is shown; the others stay hidden.
    TwndSaveImg w(s, TExportOptions::Jpeg, QSize(100, 100), looks, nullptr);
    EXPECT_TRUE(w.JpegGroup()->isVisibleTo(&w));
    EXPECT_FALSE(w.BmpGroup()->isVisibleTo(&w));
    EXPECT_FALSE(w.GifGroup()->isVisibleTo(&w));
    EXPECT_EQ(chart.BackColor, kClWhite);  // the stored options act when the window opens
    EXPECT_FALSE(selector.Active);
    // Each look box acts on the chart at once: unticking white background brings back the chart's
    // own grey.
    w.WhiteBackgroundBox()->setChecked(false);
    EXPECT_EQ(chart.BackColor, grey);
    w.HideSelectorBox()->setChecked(false);
    EXPECT_TRUE(selector.Active);
    // Ticked again before Cancel, yet the selector is active after the block, because the guard
    // restores the chart's own state.
    w.HideSelectorBox()->setChecked(true);
    w.reject();
  }
  EXPECT_EQ(chart.BackColor, grey);
  EXPECT_TRUE(selector.Active);
  EXPECT_TRUE(s.WhiteBackground);  // Cancel stores nothing
}

// For a look by eye: the window with each format's group, into the folder of the documentation pictures.
TEST(SaveImageWindow, PicturesForTheEye) {
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  // Runs only when the variable names an output folder; each format's window is saved there as a
  // PNG.
  if (folder.isEmpty()) GTEST_SKIP() << "CURVELLA_DOC_IMAGES not set";
  TChart chart;
  auto& selector = EnsureMultiSelector(chart);
  TImageExportSettings s;
  for (auto [format, name] : {std::pair{TExportOptions::Gif, "save_img_gif.png"},
                              std::pair{TExportOptions::Bmp, "save_img_bmp.png"}}) {
    TChartLooksGuard looks(chart, &selector);
    TwndSaveImg w(s, format, QSize(640, 480), looks, nullptr);
    w.show();
    // The window is grabbed after show so that it is laid out; saving must succeed.
    EXPECT_TRUE(w.grab().save(folder + "/" + name));
    w.reject();
  }
}

// ===========================================================================
// the command
// ===========================================================================

class ChartOutput : public ::testing::Test {
protected:
  void SetUp() override {
    world.Start();
    // The graph's y is twice its x, as the copied text in the last test shows.
    world.AddGraph("line", 10, 2.0);
  }
  TWindowWorld world;
};

TEST_F(ChartOutput, SaveAppendsTheFilterExtensionAndRemembers) {
  TFakeFileDialog files;
  files.Name = (world.Dir.Path() / "pic").string();
  files.Filter = 4;  // JPEG
  const TColor before = world.Plot().Chart().BackColor;
  // The callback acts on the options window once it opens: it sets 300 by 200 and accepts.
  OnNextDialog([](QDialog* dlg) {
    ASSERT_NE(SaveWindow(dlg), nullptr);
    SaveWindow(dlg)->WidthBox()->setValue(300);
    SaveWindow(dlg)->HeightBox()->setValue(200);
    dlg->accept();
  });
  // Nothing is stored yet, so the file dialog opens on filter 1.
  EXPECT_TRUE(SaveDiagramImage(&world.W(), *world.App, world.Page(), world.Prompts, files.Asker()));
  EXPECT_EQ(files.SeenIndex, 1);
  // The filter text pairs each description with its pattern, separated by "|".
  EXPECT_NE(files.SeenFilter.find("Enhanced Metafile (*.emf)|*.emf|JPEG (*.jpg)|*.jpg"), std::string::npos);
  // "pic" has no extension, so the JPEG filter's ".jpg" is appended.
  QImageReader reader(QString::fromStdString(files.Name + ".jpg"));
  EXPECT_EQ(reader.format(), "jpeg");
  EXPECT_EQ(reader.size(), QSize(300, 200));
  // The screen chart keeps its background after the save.
  EXPECT_EQ(world.Plot().Chart().BackColor, before);

  // The second time the dialog opens on the folder and filter of the first.
  files.Name = (world.Dir.Path() / "pic.jpeg").string();
  OnNextDialog([](QDialog* dlg) { dlg->accept(); });
  EXPECT_TRUE(SaveDiagramImage(&world.W(), *world.App, world.Page(), world.Prompts, files.Asker()));
  // The filter index of the first save is offered again.
  EXPECT_EQ(files.SeenIndex, 4);
  EXPECT_EQ(files.SeenFolder, world.Dir.Path().string());
  // ".jpeg" names a JPEG: nothing is appended.
  EXPECT_EQ(QImageReader(QString::fromStdString(files.Name)).size(), QSize(300, 200));

  world.Stop();  // the settings are written at exit because they were read
  TPropSaver ini(world.SettingsFile());
  // Both the filter index and the size chosen in the options window are stored in the image export
  // section.
  EXPECT_EQ(ini.ReadInteger(kImageExportSection, "FilterIndex", 0), 4);
  EXPECT_EQ(ini.ReadInteger(kImageExportSection, "Width", 0), 300);
}

TEST_F(ChartOutput, AnExistingFinalNameIsAskedFor) {
  TFakeFileDialog files;
  files.Name = (world.Dir.Path() / "old").string();  // becomes old.png, which exists
  files.Filter = 6;
  world.Dir.Write("old.png", "keep me");
  // Answering No ends the command with false before anything is written.
  world.Prompts.YesNo = false;
  EXPECT_FALSE(SaveDiagramImage(&world.W(), *world.App, world.Page(), world.Prompts, files.Asker()));
  ASSERT_EQ(world.Prompts.Questions.size(), 1u);
  // The question names the final name, with ".png" already appended, so the check for an existing
  // file comes after the extension is added.
  EXPECT_NE(world.Prompts.Questions[0].find("old.png\" already exists"), std::string::npos);
  EXPECT_EQ(curvella::test::ReadAll((world.Dir.Path() / "old.png").string()), "keep me");

  world.Prompts.YesNo = true;
  OnNextDialog([](QDialog* dlg) { dlg->accept(); });
  EXPECT_TRUE(SaveDiagramImage(&world.W(), *world.App, world.Page(), world.Prompts, files.Asker()));
  // With no size set, the picture takes the size of the page widget.
  EXPECT_EQ(QImageReader(QString::fromStdString(files.Name + ".png")).size(), world.Page().Widget()->size());
}

// A read-only picture gets a question of its own (and only that one).
TEST_F(ChartOutput, AReadOnlyPictureIsAskedAboutAsSuch) {
  TFakeFileDialog files;
  files.Name = (world.Dir.Path() / "locked.png").string();
  files.Filter = 6;
  world.Dir.Write("locked.png", "keep me");
  ::chmod(files.Name.c_str(), 0444);
  world.Prompts.YesNoCancelAnswer = TAnswer::No;
  // Answering No ends it before the options window; should that window come, it is cancelled.
  QPointer<QTimer> cancel = OnNextDialog([](QDialog* dlg) { dlg->reject(); });
  EXPECT_FALSE(SaveDiagramImage(&world.W(), *world.App, world.Page(), world.Prompts, files.Asker()));
  // Deleting the pending timer keeps its reject callback from reaching the options window that
  // opens next; QPointer is null once the timer is gone, and deleting null does nothing.
  delete cancel;
  ASSERT_EQ(world.Prompts.Questions.size(), 1u);
  // The whole question text, with its CRLF pairs, is checked exactly.
  EXPECT_EQ(world.Prompts.Questions[0], "File \"" + files.Name + "\" is read-only.\r\n\r\nReplace it anyway?");
  EXPECT_EQ(curvella::test::ReadAll(files.Name), "keep me");

  world.Prompts.YesNoCancelAnswer = TAnswer::Yes;
  OnNextDialog([](QDialog* dlg) { dlg->accept(); });
  EXPECT_TRUE(SaveDiagramImage(&world.W(), *world.App, world.Page(), world.Prompts, files.Asker()));
  // One question per call: the second run also asks only the read-only question, and Yes replaces
  // the file.
  EXPECT_EQ(world.Prompts.Questions.size(), 2u);
  EXPECT_EQ(QImageReader(QString::fromStdString(files.Name)).size(), world.Page().Widget()->size());
}

TEST_F(ChartOutput, ARunWithoutSavingLeavesTheStoredSettings) {
  world.Stop();
  // The stored section holds a width and a key the program does not use.
  const std::string stored = "[CHART_IMAGE_EXPORT]\r\nWidth=123\r\nFancy=1\r\n";
  TWindowWorld second(stored);
  second.Start();
  // Image export is never touched in this run, so its section is not rewritten: the width stays
  // and no height is added.
  second.Stop();
  TPropSaver ini(second.SettingsFile());
  EXPECT_EQ(ini.ReadInteger(kImageExportSection, "Width", 0), 123);
  EXPECT_FALSE(ini.KeyExists(kImageExportSection, "Height"));
}

TEST_F(ChartOutput, CopyPutsAWhitePictureAsPngAndSvg) {
  // With nothing selected, Copy copies the picture rather than the graph data.
  world.Page().ClearSelection();
  world.W().ExecuteAction("actnEditCopy");
  EXPECT_EQ(world.W().StatusInfoText(), QStringLiteral("Image has been copied to the clipboard"));
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("image/png"));
  EXPECT_TRUE(data->hasFormat("image/svg+xml"));
  const QImage image = QImage::fromData(data->data("image/png"), "png");
  EXPECT_EQ(image.size(), world.Page().Widget()->size());
  // The copied picture has a white background, while the chart on the screen keeps its own.
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
  EXPECT_NE(world.Plot().Chart().BackColor, kClWhite);  // the screen keeps its colour
}

TEST_F(ChartOutput, CopyGraphDataTakesTheVisiblePartOnly) {
  world.Page().SelectOnly(&world.Plot().GraphAt(0)->Series());
  // Showing only x from 2 to 5 limits the visible part to four of the points.
  world.Plot().Chart().BottomAxis.SetMinMax(2, 5);
  world.Plot().Chart().Changed();
  world.Page().Widget()->repaint();
  bool helpShown = false;
  OnNextDialog([&](QDialog* dlg) {
    auto* w = qobject_cast<TwndCopyGraphData*>(dlg);
    ASSERT_NE(w, nullptr);
    // The options window must offer a Help button.
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) helpShown = helpShown || b->text() == "Help";
    w->VisibleOnlyBox()->setChecked(true);
    dlg->accept();
  });
  world.W().ExecuteAction("actnEditCopy");
  EXPECT_TRUE(helpShown);
  // Only the visible points are copied, one tab-separated x and y pair per CRLF-ended line.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2\t4\r\n3\t6\r\n4\t8\r\n5\t10\r\n"));
  EXPECT_TRUE(world.App->ChartForms.CopyTextVisibleOnly);  // remembered for the next time
}

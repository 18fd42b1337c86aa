// Print and Print With Preview from the main window into PDF files: one copy
// for direct printing, the stored copies through the window, a failure told
// as such, and CHART_PRINT written at exit only after the window closed.
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "ui/dialogs/print_window.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

// Returns -1 for a file that cannot be opened or does not start with the PDF signature. Otherwise
// it counts "/Type /Page" followed by a newline, ">>" or a space. "/Type /Pages" is never counted,
// because the character after "Page" there is "s".
int PageCount(const std::string& file) {
  QFile f(QString::fromStdString(file));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray pdf = f.readAll();
  if (!pdf.startsWith("%PDF-")) return -1;
  return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page>>") + pdf.count("/Type /Page "));
}

// By default the fixture stores 3 copies and margins of 10;10;10;10. The constructor takes other
// settings so that subclasses can start from a different file.
class PrintCommands : public ::testing::Test {
protected:
  explicit PrintCommands(const std::string& settings = "[CHART_PRINT]\r\nCopies=3\r\nMargins=10;10;10;10\r\n")
      : world(settings) {}
  // Starts the window, adds the graph alpha, and sends the window's printer output into out.pdf in
  // the temporary folder, so each print can be counted there.
  void SetUp() override {
    world.Start();
    world.AddGraph("alpha", 50, 2);
    file = (world.Dir.Path() / "out.pdf").string();
    QPrinter& printer = world.W().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
  }
  TWindowWorld world;
  std::string file;
};

TEST_F(PrintCommands, DirectPrintMakesOneCopyAndSaysSo) {
  // The chart's background colour is recorded before printing, to check that printing leaves it
  // unchanged.
  const TColor back = world.Plot().Chart().BackColor;
  ASSERT_TRUE(world.W().ExecuteAction("actnDiagPrint"));
  EXPECT_EQ(PageCount(file), 1);  // "Copies" stores 3
  EXPECT_EQ(world.W().StatusInfoText(), QString::fromStdString(Txt("TChart_Printed")));
  EXPECT_TRUE(world.Prompts.Errors.empty());
  EXPECT_EQ(world.Plot().Chart().BackColor, back);  // the print looks are gone again
}

TEST_F(PrintCommands, DirectPrintThatPrintsNothingReportsTheError) {
  // The folders in this path do not exist, so nothing can be written. The error must be exactly
  // the formatted TChart_PrintFailed text with that path, and the status text stays empty.
  const std::string bad = (world.Dir.Path() / "no" / "such" / "out.pdf").string();
  world.W().Printer().setOutputFileName(QString::fromStdString(bad));
  ASSERT_TRUE(world.W().ExecuteAction("actnDiagPrint"));
  EXPECT_EQ(world.Prompts.Errors, (std::vector<std::string>{TxtFmt("TChart_PrintFailed", {bad})}));
  EXPECT_TRUE(world.W().StatusInfoText().isEmpty());
}

TEST_F(PrintCommands, PreviewPrintsTheStoredCopiesAndItsValuesAreWrittenAtExit) {
  // Handles the next dialog that opens. It expects the stored 3 copies, sets the top margin to 25
  // and accepts; the saved Margins line shows top as its second field.
  OnNextDialog([](QDialog* dialog) {
    auto* window = dynamic_cast<TwndPrint*>(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CopiesBox()->value(), 3);
    window->MarginBox(TMarginSide::Top)->setValue(25);
    dialog->accept();
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnDiagPrintWithPreview"));
  EXPECT_EQ(PageCount(file), 3);
  EXPECT_TRUE(world.Prompts.Errors.empty());
  world.Stop();
  const std::string ini = curvella::test::ReadAll(world.SettingsFile());
  EXPECT_NE(ini.find("Margins=10;25;10;10"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Orientation=1"), std::string::npos) << ini;
}

TEST_F(PrintCommands, CancelledPreviewPrintsNothingButRemembers) {
  OnNextDialog([](QDialog* dialog) {
    // Rejecting the window prints nothing, but the left margin of 20 set there is kept.
    dynamic_cast<TwndPrint*>(dialog)->MarginBox(TMarginSide::Left)->setValue(20);
    dialog->reject();
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnDiagPrintWithPreview"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
  // Direct printing now uses the margins the window showed.
  EXPECT_EQ(world.W().PrintSettings().Margins->Left, 20);
}

class PrintCommandsUntouched : public PrintCommands {
protected:
  // This store has no Margins key and sets ShowMargins=0, so any Margins line written at exit
  // would have to come from printing.
  PrintCommandsUntouched() : PrintCommands("[CHART_PRINT]\r\nCopies=3\r\nShowMargins=0\r\n") {}
};

TEST_F(PrintCommandsUntouched, DirectPrintingAloneLeavesTheStoredSettings) {
  ASSERT_TRUE(world.W().ExecuteAction("actnDiagPrint"));
  world.Stop();
  const std::string ini = curvella::test::ReadAll(world.SettingsFile());
  EXPECT_NE(ini.find("ShowMargins=0"), std::string::npos) << ini;
  // The search includes the newline so that "ShowMargins=" does not match.
  EXPECT_EQ(ini.find("\nMargins="), std::string::npos) << ini;
}

}  // namespace
}  // namespace curvella::ui::test

namespace curvella::ui::test {
namespace {

// With no printer set up (as on this test machine), printing offers a PDF
// file instead of failing on a printer without a name.
TEST(PrintWithoutAPrinter, OffersAPdfFileAndPrintsIntoIt) {
  // The test runs only where no printer is set up. The chosen file has no extension, and the
  // output is expected at that name plus ".pdf".
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is set up here";
  TWindowWorld world;
  world.Start();
  world.AddGraph("alpha", 50, 2);
  const std::string file = (world.Dir.Path() / "chosen").string();
  world.W().ChoosePrintFile = [&] { return QString::fromStdString(file); };
  // Declining the question prints nothing and reports no error. Accepting on the second run prints
  // one page into the chosen file.
  world.Prompts.YesNo = false;
  ASSERT_TRUE(world.W().ExecuteAction("actnDiagPrint"));
  EXPECT_EQ(world.Prompts.Questions, (std::vector<std::string>{Txt("TChart_NoPrinter")}));
  EXPECT_TRUE(world.Prompts.Errors.empty()) << "declined: no failure to report";
  world.Prompts.YesNo = true;
  ASSERT_TRUE(world.W().ExecuteAction("actnDiagPrint"));
  EXPECT_TRUE(world.Prompts.Errors.empty());
  EXPECT_EQ(PageCount(file + ".pdf"), 1);
}

}  // namespace
}  // namespace curvella::ui::test

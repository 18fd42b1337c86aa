// Printing offscreen into PDF files: the page holds the chart inside the
// margins, copies become pages, failures are reported; the print window's
// margin rules, aspect ratio and dragged margin lines.
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "core/base/texts.h"
#include "support/temp_dir.h"
#include "ui/chart/chart_world.h"
#include "ui/dialogs/print_chart.h"
#include "ui/dialogs/print_window.h"

namespace curvella::ui {
namespace {

using curvella::test::TChartWorld;
using curvella::test::TTempDir;

struct TPrintWorld {
  TTempDir dir;
  TChartWorld chart;
  QPrinter printer{QPrinter::HighResolution};
  // This uses dir.Path(), so dir must stay declared before file: members are initialised in
  // declaration order.
  std::string file = (dir.Path() / "chart.pdf").string();

  TPrintWorld() {
    chart.AddFunction("sine", 200, 0, 10, [](double x) { return std::sin(x); });
    // The printer writes an A4 landscape PDF into the temporary folder, and every test reads it
    // back through Pdf().
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
  }
  QByteArray Pdf() const {
    QFile f(QString::fromStdString(file));
    // A missing or unreadable file gives an empty array, which then counts as zero pages and fails
    // the "%PDF-" check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// Each page object is counted by "/Type /Page" followed by a newline, ">>" or a space. The
// character after it excludes "/Type /Pages", the node of the page tree.
int PageCount(const QByteArray& pdf) { return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page>>") + pdf.count("/Type /Page ")); }

// The first page rendered by pdftoppm at a low resolution.
QImage Rendered(const std::string& pdf, const TTempDir& dir) {
  const QString out = QString::fromStdString((dir.Path() / "page").string());
  QProcess p;
  // -singlefile writes "<out>.png" with no page number added, at 30 dpi. A run that fails or takes
  // longer than 60 seconds gives a null image.
  p.start(QStringLiteral("pdftoppm"), {"-r", "30", "-png", "-singlefile", QString::fromStdString(pdf), out});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QImage(out + ".png");
}

// For a look by eye, into the folder of the documentation pictures.
void SaveForEye(const QImage& image, const char* name) {
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  if (!folder.isEmpty()) image.save(folder + "/" + name);
}

// The smallest rectangle holding every pixel that is not white.
QRect InkBounds(const QImage& image) {
  // The rectangle starts empty and |= grows it to the union. Grey levels of 230 and above count as
  // white, so faint edge shading is ignored.
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 230) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(PrintChart, PdfPageHoldsTheChartInsideTheMargins) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm missing";
  for (bool asImage : {false, true}) {
    SCOPED_TRACE(asImage ? "as image" : "vector");
    TPrintWorld w;
    // The margins are percentages of the page: left 10, top 20, right 30, bottom 5. This leaves an
    // area 100-10-30 = 60% wide and 100-20-5 = 75% high, starting at 10% and 20%, which is the
    // area built below.
    const TPrintMargins margins{10, 20, 30, 5};
    ASSERT_EQ(PrintChart(w.printer, w.chart.plot, margins, asImage, 1), "");
    const QByteArray pdf = w.Pdf();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(PageCount(pdf), 1);
    const QImage page = Rendered(w.file, w.dir);
    ASSERT_FALSE(page.isNull()) << "pdftoppm could not render the file";
    SaveForEye(page, asImage ? "print_page_image.png" : "print_page.png");
    EXPECT_GT(page.width(), page.height());  // landscape
    const QRectF area(page.width() * 0.10, page.height() * 0.20, page.width() * 0.60, page.height() * 0.75);
    const QRect ink = InkBounds(page);
    ASSERT_FALSE(ink.isEmpty());
    // Two pixels of slack allow for rounding at 30 dpi.
    EXPECT_TRUE(area.adjusted(-2, -2, 2, 2).contains(QRectF(ink))) << "ink " << ink.x() << "," << ink.y() << " "
                                                                     << ink.width() << "x" << ink.height();
    // The chart fills its area rather than sitting in a corner of it.
    EXPECT_GT(ink.width(), area.width() * 0.8);
    EXPECT_GT(ink.height(), area.height() * 0.8);
  }
}

TEST(PrintChart, CopiesThePrinterCannotMakeBecomePages) {
  TPrintWorld w;
  // A PDF printer cannot make copies itself, so PrintChart must print each of the 3 copies as a
  // page of its own.
  ASSERT_FALSE(w.printer.supportsMultipleCopies());
  ASSERT_EQ(PrintChart(w.printer, w.chart.plot, kDefaultPrintMargins, false, 3), "");
  EXPECT_EQ(PageCount(w.Pdf()), 3);
}

TEST(PrintChart, NothingPrintedIsReportedNotAnnounced) {
  TPrintWorld w;
  const std::string bad = (w.dir.Path() / "missing" / "chart.pdf").string();
  w.printer.setOutputFileName(QString::fromStdString(bad));
  // An output path inside a folder that does not exist makes printing fail. The message is
  // TChart_PrintFailed with the path, and no file is left behind.
  EXPECT_EQ(PrintChart(w.printer, w.chart.plot, kDefaultPrintMargins, false, 1), TxtFmt("TChart_PrintFailed", {bad}));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(bad)));
  // A native printer without a name: no printer is installed.
  QPrinter none;
  none.setOutputFormat(QPrinter::NativeFormat);
  // This runs only where no default printer exists; there, printing must return some message.
  if (none.printerName().isEmpty()) {
    EXPECT_NE(PrintChart(none, w.chart.plot, kDefaultPrintMargins, false, 1), "");
  }
}

TEST(PrintChart, PrintLooksAreWhiteAndComeBack) {
  TChartWorld w;
  TChart& c = w.chart;
  c.BackColor = 0x00123456;
  c.BackWallColor = 0x00654321;
  c.BackGradient.Visible = true;
  {
    // For its lifetime, TPrintLook makes both backgrounds white and hides the gradient. On leaving
    // the block, the earlier colours and the gradient come back.
    TPrintLook look(c);
    EXPECT_EQ(c.BackColor, kClWhite);
    EXPECT_EQ(c.BackWallColor, kClWhite);
    EXPECT_FALSE(c.BackGradient.Visible);
  }
  EXPECT_EQ(c.BackColor, 0x00123456u);
  EXPECT_EQ(c.BackWallColor, 0x00654321u);
  EXPECT_TRUE(c.BackGradient.Visible);
}

class PrintWindow : public ::testing::Test {
protected:
  TPrintWorld w;
  TPrintSettings stored;
  // The screen size passed in is what the aspect box matches. The window is enlarged so the
  // preview page is wide enough to drag on.
  std::unique_ptr<TwndPrint> Open(QSize screen = {600, 400}) {
    auto window = std::make_unique<TwndPrint>(w.chart.plot, w.printer, stored, screen, nullptr);
    window->resize(900, 500);
    window->show();
    return window;
  }
};

TEST_F(PrintWindow, OpensWithStoredValuesAndLandscapeByDefault) {
  stored.Copies = 3;
  stored.ShowMargins = false;
  stored.Margins = TPrintMargins{5, 6, 7, 8};
  // The printer is set to portrait, so the checks below show that the window forces landscape on
  // the printer itself when it opens.
  w.printer.setPageOrientation(QPageLayout::Portrait);
  auto window = Open();
  EXPECT_TRUE(window->LandscapeButton()->isChecked());
  EXPECT_EQ(w.printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(window->CopiesBox()->value(), 3);
  EXPECT_FALSE(window->ShowMarginsBox()->isChecked());
  EXPECT_EQ(window->MarginBox(TMarginSide::Bottom)->value(), 8);
  EXPECT_TRUE(window->windowTitle().startsWith(QString::fromStdString(Txt("TChart_PrintDlg"))));
  SaveForEye(window->grab().toImage(), "print_window.png");
  const TPrintSettings shown = window->Settings();
  EXPECT_EQ(shown.Margins, (TPrintMargins{5, 6, 7, 8}));
  // Settings reports landscape as Orientation 1.
  EXPECT_EQ(shown.Orientation, 1);
  EXPECT_EQ(shown.Copies, 3);
}

// Left plus right may not exceed 99, and a refused value restores the previous one. Changing a
// margin by hand unticks the aspect box.
TEST_F(PrintWindow, MarginBoxesRefuseSumsOverNinetyNineAndTurnAspectOff) {
  stored.Proportional = true;
  auto window = Open();
  ASSERT_TRUE(window->AspectBox()->isChecked());
  window->MarginBox(TMarginSide::Right)->setValue(50);
  EXPECT_FALSE(window->AspectBox()->isChecked());
  const int left = window->MarginBox(TMarginSide::Left)->value();
  window->MarginBox(TMarginSide::Left)->setValue(50);  // 50 + 50 > 99
  EXPECT_EQ(window->MarginBox(TMarginSide::Left)->value(), left);
  window->MarginBox(TMarginSide::Left)->setValue(60);  // beyond the range: 50, still refused
  EXPECT_EQ(window->MarginBox(TMarginSide::Left)->value(), left);
  window->MarginBox(TMarginSide::Left)->setValue(49);
  EXPECT_EQ(window->Settings().Margins->Left, 49);
  EXPECT_EQ(window->Settings().Margins->Right, 50);

  // Typed digit by digit, "50" is judged as 50, not taken as 5 on the way.
  QSpinBox* box = window->MarginBox(TMarginSide::Left);
  box->setFocus();
  box->selectAll();
  // The value is judged once Return ends the edit, as 50; 49 + 50 is allowed, but 50 + 50 is not.
  QTest::keyClicks(box, "50");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->value(), 49) << "refused: the old value comes back";
  EXPECT_EQ(window->Settings().Margins->Left, 49);
}

// With an 800 by 300 screen and the aspect box ticked, the margins keep the printable area in the
// screen's proportions. Switching to portrait recomputes them and leaves the box ticked.
TEST_F(PrintWindow, AspectRatioAsScreenFollowsOrientation) {
  auto window = Open(QSize(800, 300));
  window->AspectBox()->setChecked(true);
  auto keeps = [&] {
    const QSizeF paper = PaperSize(w.printer);
    return KeepsProportions(*window->Settings().Margins, paper.width(), paper.height(), 800, 300);
  };
  EXPECT_TRUE(keeps());
  window->PortraitButton()->setChecked(true);
  EXPECT_EQ(w.printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_TRUE(keeps());
  EXPECT_TRUE(window->AspectBox()->isChecked());
}

TEST_F(PrintWindow, DraggingAMarginLineMovesTheMarginAndItsBox) {
  stored.Proportional = true;
  auto window = Open();
  TPrintPreview* preview = window->Preview();
  const QRectF page = preview->PageRect();
  ASSERT_GT(page.width(), 50);
  const int before = window->MarginBox(TMarginSide::Left)->value();
  // This is the left margin line in preview pixels, at before percent of the page width. For
  // example, 10% on a 400-pixel page starting at 20 is at x = 60.
  const QPoint line(static_cast<int>(page.left() + page.width() * before / 100.0), static_cast<int>(page.center().y()));
  const QPoint target(static_cast<int>(page.left() + page.width() * 0.30), line.y());
  QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, line);
  QTest::mouseMove(preview, target);
  QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, target);
  // Pixel rounding allows a margin of 29 to 31.
  EXPECT_NEAR(window->MarginBox(TMarginSide::Left)->value(), 30, 1);
  // After the drag, the preview and the window report the same margins.
  EXPECT_EQ(preview->Margins(), *window->Settings().Margins);
  EXPECT_FALSE(window->AspectBox()->isChecked());  // the drag broke the proportions
}

// On a scaled screen the preview page is drawn at the screen's own pixels:
// rendered at two device pixels per point it has detail finer than a point.
TEST_F(PrintWindow, ThePreviewIsDrawnAtDevicePixels) {
  auto window = Open();
  TPrintPreview* preview = window->Preview();
  preview->SetShowMargins(false);  // only the page, no lines drawn over it
  const QRect page = preview->PageRect().toRect().adjusted(4, 4, -4, -4);
  ASSERT_GT(page.width(), 50);
  auto render = [&](double ratio) {
    // The image has ratio times the widget's pixels, and its device pixel ratio tells the widget
    // to paint at that density. The black fill leaves any unpainted part easy to tell apart.
    QImage image((QSizeF(preview->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    preview->render(&image);
    return image;
  };
  // Aligned 2 x 2 blocks of the page that are not of one colour.
  auto finerThanAPoint = [&](const QImage& image) {
    int finer = 0;
    // The page rectangle is in widget points, so it is doubled to give device pixels. It was
    // shrunk by 4 points on each side, so the page border does not count.
    for (int y = page.top() * 2; y + 1 < page.bottom() * 2; y += 2)
      for (int x = page.left() * 2; x + 1 < page.right() * 2; x += 2) {
        const QRgb c = image.pixel(x, y);
        finer += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
      }
    return finer;
  };
  // A page drawn at points and enlarged has none (seen before the fix); text
  // and curves drawn at device pixels have thousands.
  EXPECT_GT(finerThanAPoint(render(2)), 1000);
}

TEST_F(PrintWindow, PrintUsesTheCopiesShown) {
  stored.Copies = 2;
  auto window = Open();
  // An empty return means success; the stored 2 copies give 2 PDF pages.
  ASSERT_EQ(window->Print(), "");
  EXPECT_EQ(PageCount(w.Pdf()), 2);
}

}  // namespace
}  // namespace curvella::ui

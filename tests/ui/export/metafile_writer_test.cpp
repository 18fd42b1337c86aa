// Metafiles read back: header and bounds, the record kinds a scene makes,
// coordinates, text and clipping, and a real chart from the example project.
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/model/model_world.h"
#include "core/model/project_file.h"
#include "metafile_reader.h"
#include "ui/chart/chart_painter.h"
#include "ui/export/metafile_writer.h"

using namespace curvella;
using namespace curvella::test;
using curvella::ui::RenderMetafile;
using curvella::ui::TMetafileKind;

namespace {

constexpr QSize kSize(300, 200);

// Every primitive the chart painter uses, at known places.
void PaintScene(QPainter& p) {
  p.fillRect(QRect(QPoint(0, 0), kSize), Qt::white);
  p.setPen(QPen(Qt::red, 2));
  p.drawLine(QPointF(10, 20), QPointF(110, 20));
  const QPointF zigzag[] = {{10, 40}, {30, 60}, {50, 40}, {70, 60}};
  p.drawPolyline(zigzag, 4);
  p.setBrush(Qt::blue);
  p.drawRect(QRectF(120, 10, 40, 30));
  p.drawEllipse(QRectF(170, 10, 40, 30));
  QPainterPath path;
  path.moveTo(10, 150);
  path.cubicTo(60, 100, 110, 200, 160, 150);
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setBrush(QColor(0, 128, 0));
  const QPointF triangle[] = {{220, 60}, {280, 60}, {250, 100}};
  p.drawPolygon(triangle, 3);
  p.setPen(QColor(10, 20, 30));
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  p.drawText(QPointF(20, 190), QStringLiteral("Hello"));
  p.save();
  p.translate(290, 190);
  p.rotate(-90);
  p.drawText(QPointF(0, 0), QStringLiteral("Up"));
  p.restore();
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  p.drawImage(QRectF(200, 120, 16, 16), image);
}

int EmfScale(const TEmf& emf) {
  for (const TRecord& r : emf.Items)
    if (r.Type == kEmrSetWindowExtEx) return r.At<int32_t>(8) / (emf.Bounds.width());
  return 0;
}

const TRecord* FirstOf(const std::vector<TRecord>& items, uint32_t type) {
  for (const TRecord& r : items)
    if (r.Type == type) return &r;
  return nullptr;
}

}  // namespace

TEST(MetafileWriter, EmfSceneHasHeaderBoundsAndEveryRecordKind) {
  const QByteArray data = RenderMetafile(TMetafileKind::Emf, kSize, PaintScene);
  const TEmf emf = ReadEmf(data);
  EXPECT_EQ(emf.Signature, 0x464D4520u);  // " EMF"
  EXPECT_EQ(emf.Bytes, static_cast<uint32_t>(data.size()));
  EXPECT_EQ(emf.Records, emf.Items.size());
  EXPECT_EQ(emf.Bounds, QRect(0, 0, 300, 200));
  // 300 x 200 pixels at 96 dpi in hundredths of a millimetre.
  EXPECT_NEAR(emf.Frame.right(), 7937, 1);
  EXPECT_NEAR(emf.Frame.bottom(), 5291, 1);
  ASSERT_FALSE(emf.Items.empty());
  EXPECT_EQ(emf.Items.front().Type, kEmrHeader);
  EXPECT_EQ(emf.Items.back().Type, kEmrEof);
  const std::map<uint32_t, int> counts = CountByType(emf);
  for (uint32_t kind : {kEmrPolyline16, kEmrPolygon16, kEmrRectangle, kEmrEllipse, kEmrExtTextOutW,
                        kEmrExtCreateFontIndirectW, kEmrExtCreatePen, kEmrCreateBrushIndirect, kEmrSelectObject,
                        kEmrStretchDiBits, kEmrSetTextColor})
    EXPECT_GT(counts.count(kind) ? counts.at(kind) : 0, 0) << "EMF record type " << kind;
}

TEST(MetafileWriter, WmfSceneHasPlaceableHeaderAndEveryRecordKind) {
  const QByteArray data = RenderMetafile(TMetafileKind::Wmf, kSize, PaintScene);
  const TWmf wmf = ReadWmf(data);
  EXPECT_EQ(wmf.Key, 0x9AC6CDD7u);
  EXPECT_TRUE(wmf.ChecksumOk);
  ASSERT_GT(wmf.Inch, 0);
  const int scale = wmf.Inch / 96;
  EXPECT_EQ(wmf.Inch % 96, 0);
  // The box is the picture in logical units: pixels times the scale.
  EXPECT_EQ(wmf.Box.left(), 0);
  EXPECT_EQ(wmf.Box.right(), 300 * scale);
  EXPECT_EQ(wmf.Box.bottom(), 200 * scale);
  EXPECT_EQ(wmf.SizeWords * 2, static_cast<uint32_t>(data.size() - 22));
  ASSERT_FALSE(wmf.Items.empty());
  EXPECT_EQ(wmf.Items.back().Type, kMetaEof);
  const std::map<uint32_t, int> counts = CountByType(wmf);
  for (uint32_t kind : {kMetaSetWindowExt, kMetaSetMapMode, kMetaPolyline, kMetaPolygon, kMetaRectangle, kMetaEllipse,
                        kMetaExtTextOut, kMetaCreateFontIndirect, kMetaCreatePenIndirect, kMetaCreateBrushIndirect,
                        kMetaSelectObject, kMetaStretchDib, kMetaSetTextColor})
    EXPECT_GT(counts.count(kind) ? counts.at(kind) : 0, 0) << "WMF function " << kind;
}

TEST(MetafileWriter, LinesAndTextLandWhereTheyWerePainted) {
  const TEmf emf = ReadEmf(RenderMetafile(TMetafileKind::Emf, kSize, PaintScene));
  const int scale = EmfScale(emf);
  ASSERT_GT(scale, 0);
  const TRecord* line = FirstOf(emf.Items, kEmrPolyline16);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(EmfPoints16(*line), (std::vector<QPoint>{QPoint(10, 20) * scale, QPoint(110, 20) * scale}));

  std::vector<QString> texts;
  for (const TRecord& r : emf.Items)
    if (r.Type == kEmrExtTextOutW) texts.push_back(EmfText(r));
  EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Hello"), QStringLiteral("Up")}));
  // The second font turns the text a quarter counter-clockwise.
  std::vector<int32_t> escapements;
  for (const TRecord& r : emf.Items)
    if (r.Type == kEmrExtCreateFontIndirectW) escapements.push_back(r.At<int32_t>(20));
  EXPECT_EQ(escapements, (std::vector<int32_t>{0, 900}));

  const TWmf wmf = ReadWmf(RenderMetafile(TMetafileKind::Wmf, kSize, PaintScene));
  const int wmfScale = wmf.Inch / 96;
  const TRecord* wline = FirstOf(wmf.Items, kMetaPolyline);
  ASSERT_NE(wline, nullptr);
  EXPECT_EQ(WmfPoints(*wline), (std::vector<QPoint>{QPoint(10, 20) * wmfScale, QPoint(110, 20) * wmfScale}));
  const TRecord* wtext = FirstOf(wmf.Items, kMetaExtTextOut);
  ASSERT_NE(wtext, nullptr);
  EXPECT_EQ(WmfText(*wtext), QStringLiteral("Hello"));
}

// A line far outside the picture is cut at a band around it, not squeezed
// into 16 bits: what is visible keeps its place and direction.
TEST(MetafileWriter, FarCoordinatesAreClippedNotBent) {
  auto paint = [](QPainter& p) {
    p.setClipRect(QRect(50, 50, 100, 100));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(-1e6, 100), QPointF(1e6, 100.5));
  };
  for (TMetafileKind kind : {TMetafileKind::Emf, TMetafileKind::Wmf}) {
    SCOPED_TRACE(kind == TMetafileKind::Emf ? "EMF" : "WMF");
    const QByteArray data = RenderMetafile(kind, kSize, paint);
    std::vector<QPoint> points;
    QRect clip;
    int scale = 0;
    if (kind == TMetafileKind::Emf) {
      const TEmf emf = ReadEmf(data);
      scale = EmfScale(emf);
      points = EmfPoints16(*FirstOf(emf.Items, kEmrPolyline16));
      const TRecord* c = FirstOf(emf.Items, kEmrIntersectClipRect);
      ASSERT_NE(c, nullptr);
      clip = QRect(QPoint(c->At<int32_t>(8), c->At<int32_t>(12)), QPoint(c->At<int32_t>(16), c->At<int32_t>(20)));
      EXPECT_NE(FirstOf(emf.Items, kEmrSaveDc), nullptr);
      EXPECT_NE(FirstOf(emf.Items, kEmrRestoreDc), nullptr);
    } else {
      const TWmf wmf = ReadWmf(data);
      scale = wmf.Inch / 96;
      points = WmfPoints(*FirstOf(wmf.Items, kMetaPolyline));
      const TRecord* c = FirstOf(wmf.Items, kMetaIntersectClipRect);
      ASSERT_NE(c, nullptr);  // bottom, right, top, left
      clip = QRect(QPoint(c->At<int16_t>(12), c->At<int16_t>(10)), QPoint(c->At<int16_t>(8), c->At<int16_t>(6)));
    }
    EXPECT_EQ(clip, QRect(QPoint(50, 50) * scale, QPoint(150, 150) * scale));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_LT(points[0].x(), 0);
    EXPECT_GT(points[1].x(), 300 * scale);
    // Height at the middle of the picture stays 100.25 pixels.
    const double t = (150.0 * scale - points[0].x()) / (points[1].x() - points[0].x());
    EXPECT_NEAR((points[0].y() + t * (points[1].y() - points[0].y())) / scale, 100.25, 0.1);
  }
}

TEST(MetafileWriter, RefusesSizesItCannotHold) {
  for (QSize size : {QSize(0, 10), QSize(10, -1), QSize(40000, 10)})
    EXPECT_THROW(RenderMetafile(TMetafileKind::Emf, size, [](QPainter&) {}), ECurvellaError) << size.width();
}

// The example project's first diagram as the chart painter draws it.
TEST(MetafileWriter, ExampleChartBecomesLinesTextAndBoxes) {
  TModelWorld w;
  LoadProject(w.plots, std::string(CURVELLA_SOURCE_DIR) + "/examples/example.cprj", false);
  ASSERT_GT(w.plots.Count(), 0u);
  const TPlot& plot = *w.plots.Items(0);
  ui::TChartPainter painter;
  const QSize size(800, 600);
  auto paint = [&](QPainter& p) {
    ui::TPaintOptions options;
    options.Locale = QLocale::c();
    painter.Paint(p, QRect(QPoint(0, 0), size), plot, options);
  };

  const QByteArray emfBytes = RenderMetafile(TMetafileKind::Emf, size, paint);
  const QByteArray wmfBytes = RenderMetafile(TMetafileKind::Wmf, size, paint);
  // For a look by eye (e.g. beside LibreOffice's rendering of the metafiles).
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  if (!folder.isEmpty()) {
    auto save = [&](const QString& name, const QByteArray& bytes) {
      QFile f(folder + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    save(QStringLiteral("example_chart.emf"), emfBytes);
    save(QStringLiteral("example_chart.wmf"), wmfBytes);
    QImage png(size, QImage::Format_RGB32);
    QPainter p(&png);
    paint(p);
    p.end();
    png.save(folder + "/example_chart.png");
  }

  const TEmf emf = ReadEmf(emfBytes);
  const int scale = EmfScale(emf);
  std::vector<QString> texts;
  size_t longestLine = 0;
  for (const TRecord& r : emf.Items) {
    if (r.Type == kEmrExtTextOutW) texts.push_back(EmfText(r));
    if (r.Type == kEmrPolyline16) {
      const std::vector<QPoint> points = EmfPoints16(r);
      longestLine = std::max(longestLine, points.size());
      for (const QPoint& pt : points) {
        ASSERT_GE(pt.x(), 0);
        ASSERT_LE(pt.x(), 800 * scale);
      }
    }
  }
  // A graph of 201 points is one long polyline; axis labels are texts.
  EXPECT_GE(longestLine, 100u);
  EXPECT_GE(texts.size(), 8u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("resonance")), texts.end());
  EXPECT_GT(CountByType(emf)[kEmrRectangle], 0);

  const TWmf wmf = ReadWmf(wmfBytes);
  std::map<uint32_t, int> counts = CountByType(wmf);
  EXPECT_GT(counts[kMetaPolyline], 0);
  EXPECT_EQ(counts[kMetaExtTextOut], static_cast<int>(texts.size()));
}

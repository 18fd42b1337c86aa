// Metafiles read back: header and bounds, the record kinds a scene makes,
// coordinates, text and clipping, and a real chart from the example project.
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <numeric>

#include "core/base/error.h"
#include "core/model/model_world.h"
#include "core/model/project_file.h"
#include "metafile_reader.h"
#include "ui/chart/chart_painter.h"
#include "ui/chart/paint_style.h"
#include "ui/export/metafile_records.h"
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

// A plain metafile's text is 8-bit: each run is written in a Windows code
// page that the font's character set names, so Cyrillic, Greek and mixed
// texts read back whole; the next run starts where the last one ends along
// the baseline, turned text too.
TEST(MetafileWriter, WmfTextRunsNameTheirCodePage) {
  using TRuns = std::vector<std::pair<int, QString>>;
  const struct {
    QString text;
    TRuns runs;
  } cases[] = {
      {QStringLiteral("Hello"), {{0, QStringLiteral("Hello")}}},
      {QStringLiteral("25 °C, µs — 1€"), {{0, QStringLiteral("25 °C, µs — 1€")}}},
      {QStringLiteral("Ток, мА"), {{204, QStringLiteral("Ток, мА")}}},
      {QStringLiteral("U, В"), {{204, QStringLiteral("U, В")}}},
      {QStringLiteral("Łódź"), {{238, QStringLiteral("Łódź")}}},
      {QStringLiteral("Δf, Гц ¼"), {{161, QStringLiteral("Δf, ")}, {204, QStringLiteral("Гц ")}, {0, QStringLiteral("¼")}}},
  };
  for (const int escapement : {0, 900}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(escapement));
      const std::unique_ptr<ui::metafile::TRecordSink> sink = ui::metafile::MakeWmfSink(kSize, 4);
      ui::metafile::TFontSpec font;
      font.Family = QStringLiteral("Arial");
      font.Height = 48;
      font.Escapement = escapement;
      sink->SelectFont(font);
      std::vector<int> dx;
      for (qsizetype i = 0; i < c.text.size(); ++i) dx.push_back(20 + static_cast<int>(i));
      ASSERT_TRUE(sink->CanWriteText(c.text));
      sink->Text(QPoint(400, 600), c.text, dx);
      const TWmfPlay play = PlayWmf(ReadWmf(sink->Finish()));
      TRuns runs;
      for (const TWmfText& t : play.Texts) runs.emplace_back(t.Charset, t.Text);
      EXPECT_EQ(runs, c.runs);
      int advance = 0;
      for (const TWmfText& t : play.Texts) {
        EXPECT_EQ(t.At, QPoint(400, 600) + (escapement ? QPoint(0, -advance) : QPoint(advance, 0)));
        for (int16_t d : t.Dx) advance += d;
      }
      EXPECT_EQ(advance, std::accumulate(dx.begin(), dx.end(), 0));
    }
  }
}

// Through QPainter, which hands over a text in pieces of one script each.
TEST(MetafileWriter, WmfTextReadsBackAsPainted) {
  for (const QString& text : {QStringLiteral("Напряжение, В"), QStringLiteral("σ(τ), мкс"),
                              QStringLiteral("Température, °C"), QStringLiteral("Αλφα — Ωμέγα")}) {
    SCOPED_TRACE(text.toStdString());
    const TWmfPlay play = PlayWmf(ReadWmf(RenderMetafile(TMetafileKind::Wmf, kSize, [&](QPainter& p) {
      p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
      p.drawText(QPointF(20, 100), text);
    })));
    QString joined;
    for (const TWmfText& t : play.Texts) joined += t.Text;
    EXPECT_EQ(joined, text);
  }
}

// A character no code page has is drawn as the outlines of the glyphs, in
// the text's colour, where the text would be: never as '?'.
TEST(MetafileWriter, WmfTextBeyondTheCodePagesBecomesOutlines) {
  const QByteArray data = RenderMetafile(TMetafileKind::Wmf, kSize, [](QPainter& p) {
    p.setPen(QColor(200, 0, 0));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    p.drawText(QPointF(50, 100), QStringLiteral("x ≈ 5"));
  });
  const TWmf wmf = ReadWmf(data);
  const TWmfPlay play = PlayWmf(wmf);
  EXPECT_TRUE(play.Texts.empty());
  ASSERT_FALSE(play.Fills.empty());
  const int scale = wmf.Inch / 96;
  QRect box;
  for (const TRecord& r : play.Fills) {
    ASSERT_NE(r.Type, kMetaRectangle);
    const uint16_t polygons = r.Type == kMetaPolyPolygon ? r.At<uint16_t>(6) : 1;
    const qsizetype first = r.Type == kMetaPolyPolygon ? 8 + 2 * polygons : 8;
    int points = 0;
    for (uint16_t k = 0; k < polygons; ++k)
      points += r.Type == kMetaPolyPolygon ? r.At<uint16_t>(8 + 2 * k) : r.At<uint16_t>(6);
    for (int k = 0; k < points; ++k)
      box |= QRect(QPoint(r.At<int16_t>(first + 4 * k), r.At<int16_t>(first + 4 * k + 2)), QSize(1, 1));
  }
  // The glyphs of a 20-point text start at x = 50 and sit on the baseline at y = 100.
  EXPECT_NEAR(box.left() / scale, 50, 3);
  EXPECT_GT(box.right() / scale, 100);
  EXPECT_LT(box.right() / scale, 160);
  EXPECT_NEAR(box.bottom() / scale, 100, 2);
  EXPECT_GT(box.top() / scale, 70);
  // Filled with the text colour.
  bool red = false;
  for (const TRecord& r : wmf.Items)
    if (r.Type == kMetaCreateBrushIndirect) red |= r.At<uint8_t>(8) == 200 && r.At<uint8_t>(9) == 0;
  EXPECT_TRUE(red);
}

// Readers draw a plain metafile's styled pen solid when it is wider than a
// pixel, and a hairline's dots grey or not at all. Each dash is a line of
// its own with a solid pen, laid as Qt lays the pattern: continued round
// corners, and around a dashed frame. The enhanced kind keeps its pen styles.
TEST(MetafileWriter, WmfDashesAreLinesOfTheirOwn) {
  auto pen = [](TPenStyle style, int width) {
    TChartPen p = MakePen(kClBlack);
    p.Style = style;
    p.Width = width;
    return ui::ToQPen(p, 1.0);
  };
  auto paint = [&](QPainter& p) {
    p.setPen(pen(TPenStyle::psDash, 3));  // 15 on, 9 off
    p.drawLine(QPointF(10, 50), QPointF(250, 50));
    p.setPen(pen(TPenStyle::psDot, 1));  // 1 on, 2 off
    p.drawLine(QPointF(10, 80), QPointF(250, 80));
    p.setPen(pen(TPenStyle::psDash, 1));  // 5 on, 3 off
    const QPointF corner[] = {{10, 120}, {20, 120}, {20, 140}};
    p.drawPolyline(corner, 3);
    p.setBrush(Qt::yellow);
    p.drawRect(QRectF(100, 110, 80, 40));
  };
  const TWmf wmf = ReadWmf(RenderMetafile(TMetafileKind::Wmf, kSize, paint));
  const int scale = wmf.Inch / 96;
  const TWmfPlay play = PlayWmf(wmf);
  for (uint16_t style : play.PenStyles) EXPECT_TRUE((style & 0x0F) == 0 || (style & 0x0F) == 5) << style;

  auto along = [&](int y) {
    std::vector<std::pair<int, int>> dashes;  // x from, x to in pixels
    for (const TWmfStroke& s : play.Strokes)
      if (s.Points.front().y() == y * scale && s.Points.back().y() == y * scale)
        dashes.emplace_back(s.Points.front().x() / scale, s.Points.back().x() / scale);
    return dashes;
  };
  const std::vector<std::pair<int, int>> wide = along(50);
  ASSERT_EQ(wide.size(), 10u);
  for (size_t k = 0; k < wide.size(); ++k) EXPECT_EQ(wide[k], std::make_pair(10 + 24 * int(k), 25 + 24 * int(k)));
  const std::vector<std::pair<int, int>> dots = along(80);
  ASSERT_EQ(dots.size(), 80u);
  EXPECT_EQ(dots[1], std::make_pair(13, 14));
  for (const TWmfStroke& s : play.Strokes)
    if (s.Points.front().y() == 50 * scale) EXPECT_EQ(s.PenWidth, 3 * scale);

  // 10..15 on, 15..18 off, then 18..20 and round the corner to 120 + 3.
  std::vector<std::vector<QPoint>> bent;
  for (const TWmfStroke& s : play.Strokes)
    if (s.Points.front().x() <= 20 * scale && s.Points.front().y() >= 120 * scale) bent.push_back(s.Points);
  ASSERT_GE(bent.size(), 3u);
  EXPECT_EQ(bent[0], (std::vector<QPoint>{QPoint(10, 120) * scale, QPoint(15, 120) * scale}));
  EXPECT_EQ(bent[1], (std::vector<QPoint>{QPoint(18, 120) * scale, QPoint(20, 120) * scale, QPoint(20, 123) * scale}));

  // The frame: its fill without a pen, its outline as dashes all round.
  int frameDashes = 0;
  for (const TWmfStroke& s : play.Strokes) {
    const QRect r = QRect(s.Points.front(), s.Points.back()).normalized();
    if (r.left() >= 100 * scale && r.right() <= 180 * scale && r.top() >= 110 * scale && r.bottom() <= 150 * scale)
      ++frameDashes;
  }
  EXPECT_EQ(frameDashes, 240 / 8);
  EXPECT_EQ(CountByType(wmf)[kMetaRectangle], 1);

  const TEmf emf = ReadEmf(RenderMetafile(TMetafileKind::Emf, kSize, paint));
  std::map<uint32_t, int> styles;
  for (const TRecord& r : emf.Items)
    if (r.Type == kEmrExtCreatePen) ++styles[r.At<uint32_t>(28) & 0x0F];
  EXPECT_GT(styles[1], 0);  // PS_DASH
  EXPECT_GT(styles[2], 0);  // PS_DOT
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

// Typical charts rendered the way an image export would. Each must come out
// with its lines, legend and texts inside the picture; with the environment
// variable CURVELLA_DOC_IMAGES set to a folder, they are also written there as
// PNGs (the pictures in docs/images are made this way).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <random>

#include "chart_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

// Every gallery picture is rendered at this size.
constexpr QSize kSize(800, 520);

// Shared look: white background, grey frame, axis lines and ticks, a light grid, dark fonts, no
// legend shadow and a bold title.
void Modern(TChart& c) {
  c.BackColor = kClWhite;
  c.Frame = MakePen(RgbColor(90, 90, 90));
  for (TChartAxis* a : {&c.LeftAxis, &c.BottomAxis}) {
    a->AxisPen = MakePen(RgbColor(90, 90, 90));
    a->Ticks = MakePen(RgbColor(90, 90, 90));
    a->MinorTicks = MakePen(RgbColor(150, 150, 150));
    a->Grid = MakePen(RgbColor(222, 222, 222));
    a->LabelsFont = MakeFont(9, RgbColor(60, 60, 60));
    a->Title.Font = MakeFont(10, RgbColor(40, 40, 40));
  }
  c.Legend.Frame = MakePen(RgbColor(200, 200, 200));
  c.Legend.Font = MakeFont(9, RgbColor(40, 40, 40));
  c.Legend.Shadow.Size = 0;
  c.Title.Font = MakeFont(13, RgbColor(30, 30, 30), true);
  c.SubTitle.Font = MakeFont(9, RgbColor(90, 90, 90));
}

std::vector<double> Range(size_t n, double a, double b) {
  std::vector<double> x(n);
  // Gives n evenly spaced values from a to b with both ends included, so n must be at least 2;
  // Range(16, 0, 15) gives 0, 1, ..., 15.
  for (size_t i = 0; i < n; ++i) x[i] = a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1);
  return x;
}

// Samples f at every x, adds the graph, and gives it its colour and line width.
TGraph* Curve(TChartWorld& w, const std::string& title, const std::vector<double>& x,
              const std::function<double(double)>& f, TColor colour, int width = 2) {
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = f(x[i]);
  TGraph* g = w.Add(title, x, y);
  g->Series().Format().Color = colour;
  g->Series().Format().LinePen.Width = width;
  return g;
}

// A pixel at least half covered by a line: nearer its colour than the white
// background (all pictures here have a white back wall).
bool CloserToLine(const QColor& p, const QColor& line) {
  auto distance = [&p](const QColor& q) {
    // Distance is the largest channel difference. A pixel of (60, 130, 200) is 29 from (31, 119,
    // 180) and 195 from white, so it counts as line.
    return std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
  };
  return distance(line) < distance(Qt::white);
}

// Writes the picture when asked to and checks that it is a chart: the plot
// area inside the image, some pixels in every line's colour.
void Finish(TChartWorld& w, const char* name) {
  const QImage image = w.Render(kSize);
  const TChartLayout& l = w.Layout();
  // The plot area must lie wholly inside the picture.
  EXPECT_TRUE(QRectF(image.rect()).contains(l.Plot)) << name;
  for (size_t i = 0; i < w.chart.SeriesCount(); ++i) {
    const QColor c = Rgb(w.chart.SeriesAt(i)->Format().Color);
    int hits = 0;
    // Every pixel of the picture is scanned for each series, so pixels of that colour anywhere,
    // not only in the plot area, are counted.
    for (int y = 0; y < image.height(); y += 1)
      for (int x = 0; x < image.width(); x += 1)
        if (CloserToLine(image.pixelColor(x, y), c)) ++hits;
    // More than 300 such pixels show that the line was drawn.
    EXPECT_GT(hits, 300) << name << " line " << i;
  }
  const QByteArray folder = qgetenv("CURVELLA_DOC_IMAGES");
  // Only when the environment variable is set is the folder created and the PNG written; the save
  // must then succeed.
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
  }
}

}  // namespace

TEST(ChartGallery, SeveralCurvesWithALegend) {
  TChartWorld w;
  Modern(w.chart);
  const auto x = Range(600, 0, 20);
  Curve(w, "Damped oscillation", x, [](double t) { return std::exp(-t / 8) * std::sin(2 * t); }, RgbColor(31, 119, 180));
  Curve(w, "Envelope", x, [](double t) { return std::exp(-t / 8); }, RgbColor(255, 127, 14));
  TGraph* g = Curve(w, "Reference", x, [](double t) { return 0.35 * std::cos(0.5 * t); }, RgbColor(44, 160, 44));
  // The third curve is dashed, so the picture shows a second pen style.
  g->Series().Format().LinePen.Style = TPenStyle::psDash;
  w.chart.Title.Lines = {"Step response"};
  w.chart.SubTitle.Lines = {"second-order system, three runs"};
  w.chart.LeftAxis.Title.Caption = "Amplitude (V)";
  w.chart.BottomAxis.Title.Caption = "Time (ms)";
  Finish(w, "curves_legend");
}

TEST(ChartGallery, LogarithmicFrequencyAxis) {
  TChartWorld w;
  Modern(w.chart);
  w.chart.BottomAxis.Logarithmic = true;
  w.chart.BottomAxis.MinorGrid = MakePen(RgbColor(240, 240, 240));
  std::vector<double> f(400);
  // Six decades: each one labelled.
  for (size_t i = 0; i < f.size(); ++i) f[i] = std::pow(10.0, 6.0 * static_cast<double>(i) / (f.size() - 1));
  auto lowPass = [](double fc, int order) {
    // Gain in dB of a low-pass of the given order. At x = fc it is -10 * order * log10(2), about
    // -3 dB per order.
    return [fc, order](double x) { return -10 * order * std::log10(1 + (x / fc) * (x / fc)); };
  };
  Curve(w, "1st order, 1 kHz", f, lowPass(1000, 1), RgbColor(31, 119, 180));
  Curve(w, "2nd order, 1 kHz", f, lowPass(1000, 2), RgbColor(214, 39, 40));
  Curve(w, "4th order, 3 kHz", f, lowPass(3000, 4), RgbColor(148, 103, 189));
  w.chart.Title.Lines = {"Low-pass filters"};
  w.chart.LeftAxis.Title.Caption = "Gain (dB)";
  w.chart.BottomAxis.Title.Caption = "Frequency (Hz)";
  w.chart.Legend.Alignment = TLegendAlignment::laBottom;
  Finish(w, "log_axis");
}

TEST(ChartGallery, MarkersOnMeasuredPoints) {
  TChartWorld w;
  Modern(w.chart);
  // A fixed seed makes the noise, and so the picture, the same on every run.
  std::mt19937 rng(4);
  std::normal_distribution<double> noise(0, 0.08);
  const TPointerStyle styles[] = {TPointerStyle::psCircle, TPointerStyle::psRectangle, TPointerStyle::psTriangle,
                                  TPointerStyle::psDiamond};
  const TColor colours[] = {RgbColor(31, 119, 180), RgbColor(255, 127, 14), RgbColor(44, 160, 44),
                            RgbColor(214, 39, 40)};
  for (int k = 0; k < 4; ++k) {
    const auto x = Range(16, 0, 15);
    TGraph* g = Curve(w, "Sample " + std::string(1, static_cast<char>('A' + k)), x,
                      [&](double t) { return (k + 1) * 0.25 * std::sqrt(t) + noise(rng); }, colours[k], 1);
    TSeriesPointer& p = g->Series().Format().Pointer;
    p.Visible = true;
    p.Style = styles[k];
    p.HorizSize = p.VertSize = 4;
    // Markers of size 4 with a white outline.
    p.Frame = MakePen(kClWhite);
  }
  w.chart.Title.Lines = {"Calibration runs"};
  w.chart.LeftAxis.Title.Caption = "Reading";
  w.chart.BottomAxis.Title.Caption = "Load (kg)";
  w.chart.BottomAxis.AxisValuesFormat = "0.0";
  Finish(w, "markers");
}

TEST(ChartGallery, AnnotatedSpectrum) {
  TChartWorld w;
  Modern(w.chart);
  std::mt19937 rng(11);
  std::normal_distribution<double> noise(0, 0.015);
  // 200 000 points over 400 to 700.
  const auto x = Range(200000, 400, 700);
  Curve(w, "Spectrum", x,
        [&](double l) {
          // A tall narrow peak at 532 and a wider one at 610, over a baseline of 0.05 plus noise.
          return 0.9 * std::exp(-std::pow((l - 532) / 1.8, 2)) + 0.25 * std::exp(-std::pow((l - 610) / 12, 2)) +
                 0.05 + noise(rng);
        },
        RgbColor(31, 119, 180), 1);
  auto note = std::make_unique<TAnnotationTool>();
  note->Text = "532 nm laser line\r\n200 000 points";
  note->Font = MakeFont(9, RgbColor(40, 40, 40));
  // A first render gives the axis maps, so the annotation can be placed in pixels at the data
  // point (540, 0.85) before Finish renders again.
  w.Render(kSize);
  const TChartLayout& l = w.Layout();
  note->Left = static_cast<int>(l.Bottom.Map.Transform(540));
  note->Top = static_cast<int>(l.Left.Map.Transform(0.85));
  w.chart.AddTool(std::move(note));
  w.chart.Legend.Visible = false;
  w.chart.Title.Lines = {"Raman spectrum"};
  w.chart.LeftAxis.Title.Caption = "Intensity (a.u.)";
  w.chart.BottomAxis.Title.Caption = "Wavelength (nm)";
  Finish(w, "annotation");
}

TEST(ChartGallery, ZoomedAxisWithDecimals) {
  // A narrow window on large values: the labels carry decimals that no
  // double holds exactly (1,000.34, 532.7).
  TChartWorld w;
  Modern(w.chart);
  std::mt19937 rng(21);
  std::normal_distribution<double> noise(0, 0.004);
  // A window of 0.8 on X, with Y near 1000.35 and a tiny swing.
  const auto x = Range(400, 532.1, 532.9);
  Curve(w, "Pressure", x, [&](double l) { return 1000.35 + 0.03 * std::sin((l - 532.1) * 9) + noise(rng); },
        RgbColor(31, 119, 180), 1);
  w.chart.Legend.Visible = false;
  // Wider than the picture: it wraps.
  w.chart.Title.Lines = {"Cell pressure while the laser is tuned from 532.1 to 532.9 nm, zoomed in, "
                         "with the default number format on both axes"};
  w.chart.LeftAxis.Title.Caption = "Pressure (hPa)";
  w.chart.BottomAxis.Title.Caption = "Wavelength (nm)";
  Finish(w, "zoomed_axis");
  const TAxisLayout& bottom = w.Layout().Bottom;
  EXPECT_GE(bottom.Labels.size(), 5u);
  // Every major tick has its label even on this narrow range.
  EXPECT_EQ(bottom.Labels.size(), bottom.Div.Major.size());
}

TEST(ChartGallery, GradientTitleAndBackground) {
  TChartWorld w;
  Modern(w.chart);
  w.chart.BackGradient.Visible = true;
  // With bottom-top direction the background blends from the pale blue start to white.
  w.chart.BackGradient.Direction = TGradientDirection::gdBottomTop;
  w.chart.BackGradient.StartColor = RgbColor(236, 242, 250);
  w.chart.BackGradient.EndColor = RgbColor(255, 255, 255);
  TChartTitle& t = w.chart.Title;
  t.Lines = {"Temperature log"};
  t.Font = MakeFont(14, kClWhite, true);
  t.Transparent = false;
  t.ShapeStyle = TShapeStyle::fosRoundRectangle;
  t.Gradient.Visible = true;
  t.Gradient.Direction = TGradientDirection::gdRightLeft;
  t.Gradient.StartColor = RgbColor(31, 78, 140);
  t.Gradient.EndColor = RgbColor(60, 140, 200);
  // The title box also casts a shadow, set field by field through the aggregate.
  t.Shadow = TTeeShadow{3, true, RgbColor(0, 0, 0), 70};
  const auto x = Range(1440, 0, 24);
  // A daily sine over 1440 samples spread across 24 hours.
  Curve(w, "Inside", x, [](double h) { return 21 + 1.5 * std::sin((h - 9) / 24 * 2 * M_PI); }, RgbColor(214, 39, 40));
  Curve(w, "Outside", x, [](double h) { return 8 + 6 * std::sin((h - 10) / 24 * 2 * M_PI); }, RgbColor(31, 119, 180));
  w.chart.LeftAxis.Title.Caption = "Temperature (°C)";
  w.chart.BottomAxis.Title.Caption = "Hour";
  // A tick every 3 on the hour axis.
  w.chart.BottomAxis.Increment = 3;
  w.chart.Legend.Alignment = TLegendAlignment::laTop;
  w.chart.Legend.Transparent = true;
  w.chart.Legend.Frame.Visible = false;
  Finish(w, "gradient_title");
}

TEST(ChartGallery, DefaultLookOfANewDiagram) {
  TChartWorld w;
  w.chart.BackColor = kClBtnFace;  // as a new diagram has it
  const auto x = Range(2000, 0, 10);
  // The first curve is added with kClDefault and then given red through the returned graph.
  Curve(w, "sin(x)", x, [](double t) { return std::sin(t); }, kClDefault, 1)->Series().Format().Color = RgbColor(255, 0, 0);
  Curve(w, "cos(x)", x, [](double t) { return std::cos(t); }, RgbColor(0, 128, 0), 1);
  Finish(w, "default_look");
}

TEST(ChartGallery, DenseHysteresisLoop) {
  // Two million noisy readings of a magnetisation loop: X goes back and
  // forth, so the line is drawn into a coverage buffer, not by QPainter.
  TChartWorld w;
  Modern(w.chart);
  const size_t n = 2000000;
  std::mt19937 rng(5);
  std::normal_distribution<double> noise(0, 0.02);
  std::vector<double> h(n), m(n);
  for (size_t i = 0; i < n; ++i) {
    // t covers 40π, twenty full cycles over the n readings.
    const double t = 40 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    h[i] = std::sin(t) + noise(rng) * 0.3;
    // The switch point of tanh shifts by +0.35 or -0.35 with the sign of cos(t), so the rising and
    // falling sweeps form the two branches of the loop.
    m[i] = std::tanh(4 * (h[i] - (std::cos(t) > 0 ? 0.35 : -0.35))) + noise(rng);
  }
  TGraph* g = w.Add("M(H)", h, m);
  g->Series().Format().Color = RgbColor(31, 119, 180);
  w.chart.Legend.Visible = false;
  w.chart.Title.Lines = {"Hysteresis loop, 2,000,000 readings over 20 cycles"};
  w.chart.LeftAxis.Title.Caption = "M / Ms";
  w.chart.BottomAxis.Title.Caption = "H (kA/m)";
  Finish(w, "dense_loop");
  // Finish renders once, and that render builds the coverage buffer exactly once.
  EXPECT_EQ(w.painter.Cache().CoverageBuilds(), 1u);
}

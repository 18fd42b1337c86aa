/*
 * Tests writing and loading project files through WriteProjectFile, LoadProject and
 * IsCompressedName. It covers plain XML and zlib round trips, formula graphs that are stored as
 * code and recomputed on load, and load failures whose messages name the cause and the file. It
 * also covers tolerance of hand-edited files, settings errors reported while loading goes on,
 * single-diagram writes and time marks. BuildProject fills a model with awkward content and
 * ExpectSameProject compares two projects field by field. LoadError turns a failed load into its
 * message so that tables of bad files can be checked in one loop.
 */
#include "core/model/project_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/chart/annotation.h"
#include "core/chart/chart_samples.h"
#include "model_world.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// A project with two diagrams: data graphs, a formula graph, factors,
// annotations and fixed axis limits.
void BuildProject(TModelWorld& w) {
  TPlot& p = w.Plot();
  // The ampersand and angle brackets must be escaped in XML and read back unchanged.
  p.SetTitle("Spectra & <friends>");
  p.FactorX = 3;
  p.FactorY = -2;
  // Values without short decimal forms or at the limits of double: 1/3, a large time-like number,
  // a tiny negative and 5e-324, the smallest subnormal, all of which must come back bit for bit.
  w.AddValues("exact", {0.1, 1.0 / 3, 1700000000.123456}, {6.02214076e23, -2.5e-300, 5e-324});
  // The quotes in the title exercise attribute escaping; turning AutoTitle off and setting Source
  // checks that both are stored.
  TGraph* renamed = w.AddValues("raw \"data\"", {1, 2}, {3, 4});
  renamed->AutoTitle = false;
  renamed->Source = "/data/run.2.txt";
  // The formula code holds a CRLF line break that must survive the round trip.
  auto f = std::make_unique<TFormulaParams>(TFormulaParams{"k = 2;\r\nY = k*X", {0, 1, 0, 5, false}});
  p.AddGraph(std::make_unique<TGraphAppendParams>(std::move(f)), nullptr);
  p.Chart().BottomAxis.Minimum = -1.5;
  p.Chart().BottomAxis.Maximum = 7;
  // Fixed limits are stored only when the axis is not automatic, so automatic mode is switched
  // off.
  p.Chart().BottomAxis.SetAutomatic(false);
  auto note = std::make_unique<TAnnotationTool>();
  note->Text = "peak\r\nhere";
  note->Left = 40;
  p.Chart().AddTool(std::move(note));
  // A second diagram lets tests check diagram order and single-diagram writes.
  TPlot* second = w.plots.AddPlot("Second");
  TValueArray x{5, 6}, y{7, 8};
  TGraphAppendParams params(&x, &y, "", "g2");
  second->AppendGraph(params);
}

// Counts are compared with ASSERT first so that the indexed loops never step past either side.
void ExpectSameProject(TPlots& a, TPlots& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (size_t i = 0; i < a.Count(); ++i) {
    TPlot& pa = *a.Items(i);
    TPlot& pb = *b.Items(i);
    EXPECT_EQ(pa.Title(), pb.Title());
    EXPECT_EQ(pa.FactorX, pb.FactorX);
    EXPECT_EQ(pa.FactorY, pb.FactorY);
    ASSERT_EQ(pa.GraphCount(), pb.GraphCount());
    for (size_t k = 0; k < pa.GraphCount(); ++k) {
      const TGraph& ga = *pa.GraphAt(k);
      const TGraph& gb = *pb.GraphAt(k);
      EXPECT_EQ(ga.Title(), gb.Title());
      EXPECT_EQ(ga.Source, gb.Source);
      EXPECT_EQ(ga.AutoTitle, gb.AutoTitle);
      EXPECT_EQ(ga.Kind, gb.Kind);
      // Comparing the arrays with == demands exactly the same doubles, not near ones.
      EXPECT_EQ(ga.ValuesX(), gb.ValuesX()) << "bit-exact values";
      EXPECT_EQ(ga.ValuesY(), gb.ValuesY());
      if (ga.FormulaParams) {
        ASSERT_TRUE(gb.FormulaParams);
        EXPECT_EQ(ga.FormulaParams->Code, gb.FormulaParams->Code);
        EXPECT_EQ(ga.FormulaParams->Range.Points, gb.FormulaParams->Range.Points);
        EXPECT_EQ(ga.FormulaParams->Range.UseStep, gb.FormulaParams->Range.UseStep);
      }
    }
    EXPECT_EQ(pa.Chart().BottomAxis.Minimum, pb.Chart().BottomAxis.Minimum);
    EXPECT_EQ(pa.Chart().BottomAxis.AutomaticMaximum, pb.Chart().BottomAxis.AutomaticMaximum);
    const auto na = pa.Chart().Annotations(), nb = pb.Chart().Annotations();
    ASSERT_EQ(na.size(), nb.size());
    for (size_t k = 0; k < na.size(); ++k) EXPECT_EQ(na[k]->Text, nb[k]->Text);
  }
}

// Returns the message of the expected ECurvellaError, checking its constant name; a file that
// loads yields "loaded", which fails the callers' searches for a cause.
std::string LoadError(const std::string& file, bool compressed) {
  TModelWorld w;
  try {
    LoadProject(w.plots, file, compressed);
  } catch (const ECurvellaError& e) {
    EXPECT_EQ(e.ConstName(), "ProjErr_Load");
    return e.what();
  }
  return "loaded";
}

// The XML declaration with a CRLF that every hand-written file below starts with.
const char* kHead = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n";

}  // namespace

TEST(ProjectFile, PlainAndCompressedRoundTrips) {
  TTempDir dir;
  TModelWorld src;
  BuildProject(src);
  for (bool compressed : {false, true}) {
    const std::string file = (dir.Path() / (compressed ? "p.cprjz" : "p.cprj")).string();
    WriteProjectFile(src.plots, nullptr, file, compressed);
    const std::string bytes = ReadAll(file);
    if (compressed) {
      ASSERT_GE(bytes.size(), 2u);
      // A compressed file must begin with the zlib stream header 0x78 0x9C.
      EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);
      EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x9C);
    } else {
      // rfind at position 0 equals 0 only if the file starts with the header.
      EXPECT_EQ(bytes.rfind(kHead, 0), 0u);
      // 0.1 must be written in its shortest form, not as a long expansion.
      EXPECT_NE(bytes.find("X=\"0.1\""), std::string::npos);
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
    TModelWorld dst;
    // An entry is put in the undo history first, so the check below shows loading clears it.
    dst.history.Append(std::make_unique<TKavUndoCommand>("old"));
    LoadProject(dst.plots, file, IsCompressedName(file));
    ExpectSameProject(src.plots, dst.plots);
    EXPECT_EQ(dst.plots.FileName, file);
    EXPECT_EQ(dst.plots.Compressed, compressed);
    EXPECT_FALSE(dst.plots.IsNew);
    EXPECT_FALSE(dst.plots.Modified);
    EXPECT_EQ(dst.history.Count(), 0u) << "loading leaves nothing to undo";
    // Two diagrams were loaded, so the next new diagram is numbered 3.
    EXPECT_EQ(dst.plots.AddPlot()->Title(), "Diagram 3") << "two diagrams loaded advance the counter";
  }
}

// Whatever the formatting dialogs can set is kept by a project: every
// element of the chart, the lines' formats and the annotations, with each
// field different from its default.
TEST(ProjectFile, EveryFormattingPropertyRoundTrips) {
  TTempDir dir;
  TModelWorld src;
  TGraph* g = src.AddValues("g", {1, 2, 3}, {4, 5, 6});
  TChart& a = src.Plot().Chart();
  // Support helpers change the chart and series formatting away from defaults, so an unstored
  // field shows up as a mismatch.
  VaryLooks(a, 1);
  a.BottomAxis.SetMinMax(-2.5, 7.125);
  a.LeftAxis.Increment = 0.5;
  Vary(g->Series(), 3);
  auto note = std::make_unique<TAnnotationTool>();
  note->Text = "peak\r\nsecond line";
  note->Left = 123;
  note->Top = 45;
  note->Font.Bold = true;
  note->Font.Size = 14;
  a.AddTool(std::move(note));
  const std::string file = (dir.Path() / "looks.cprj").string();
  WriteProjectFile(src.plots, nullptr, file, false);

  TModelWorld dst;
  LoadProject(dst.plots, file, false);
  TChart& b = dst.plots.Items(0)->Chart();
  EXPECT_EQ(b.Frame, a.Frame);
  EXPECT_EQ(b.LeftAxis, a.LeftAxis);
  EXPECT_EQ(b.BottomAxis, a.BottomAxis);
  EXPECT_EQ(b.Legend.TitleFont, a.Legend.TitleFont) << "the legend title's font";
  // The margin that the alignment does not use is not stored.
  if (a.Legend.IsVertical()) b.Legend.VertMargin = a.Legend.VertMargin;
  else b.Legend.HorizMargin = a.Legend.HorizMargin;
  EXPECT_EQ(b.Legend, a.Legend);
  EXPECT_EQ(b.Title, a.Title);
  EXPECT_EQ(b.SubTitle, a.SubTitle);
  EXPECT_EQ(b.Foot, a.Foot);
  EXPECT_EQ(b.SubFoot, a.SubFoot);
  ASSERT_EQ(b.SeriesCount(), 1u);
  // The line format of the loaded graph must equal the source series' format.
  EXPECT_EQ(b.SeriesAt(0)->Format(), g->Series().Format());
  ASSERT_EQ(b.Annotations().size(), 1u);
  EXPECT_EQ(*b.Annotations()[0], *a.Annotations()[0]);
}

// A hand-written formula graph with no values: with UseStep true the range 0 to 3 in steps of 1
// gives X = 0, 1, 2, 3 and Y = 0, 1, 4, 9, whatever Points says.
TEST(ProjectFile, FormulaGraphsStoreNoValuesAndAreRecomputed) {
  TTempDir dir;
  const std::string file = dir.Write("f.cprj", std::string(kHead) +
      "<CurvellaProject Version=\"1\"><Plot Title=\"P\"><Graphs>"
      "<Graph Title=\"t\" Kind=\"1\" AutoTitle=\"TRUE\"><Source>X</Source>"
      "<Formula><Range Min=\"0\" Max=\"3\" Step=\"1\" Points=\"2\" UseStep=\"true\"/><Code>Y = X*X</Code></Formula>"
      "</Graph></Graphs></Plot></CurvellaProject>\r\n");
  TModelWorld w;
  LoadProject(w.plots, file, false);
  const TGraph& g = *w.plots.Items(0)->GraphAt(0);
  EXPECT_EQ(g.Kind, TGraphKind::Formula);
  EXPECT_EQ(g.ValuesY(), (TValueArray{0, 1, 4, 9}));
  const std::string out = (dir.Path() / "out.cprj").string();
  WriteProjectFile(w.plots, nullptr, out, false);
  // Writing again stores no Values element for the formula graph.
  EXPECT_EQ(ReadAll(out).find("<Values"), std::string::npos);
}

TEST(ProjectFile, LoadFailuresNameTheCause) {
  TTempDir dir;
  TModelWorld src;
  BuildProject(src);
  const std::string plain = (dir.Path() / "plain.cprj").string();
  const std::string packed = (dir.Path() / "packed.cprjz").string();
  WriteProjectFile(src.plots, nullptr, plain, false);
  WriteProjectFile(src.plots, nullptr, packed, true);
  // Writes a file starting with kHead and returns its path.
  auto doc = [&](const std::string& name, const std::string& body) { return dir.Write(name, kHead + body); };
  // A formula graph of that many points: counts are refused before anything is sized.
  auto points = [&](const std::string& name, const std::string& count) {
    return doc(name, "<CurvellaProject Version=\"1\"><Plot><Graphs><Graph Kind=\"1\"><Formula><Range Min=\"0\" "
                     "Max=\"1\" Step=\"1\" Points=\"" + count + "\" UseStep=\"false\"/><Code>Y = X</Code>"
                     "</Formula></Graph></Graphs></Plot></CurvellaProject>");
  };
  // The range message that any formula point count outside 2 to 500000000 must produce.
  const std::string countMessage = "must be from 2 to 500000000";

  // A directory with a project name, used to check that opening something that is not a plain file
  // fails.
  const std::string folder = (dir.Path() / "folder.cprj").string();
  std::filesystem::create_directory(folder);
  struct Case { std::string file; bool compressed; std::string expected; };
  // A plain file read as compressed fails in zlib; a compressed one read as plain fails as XML;
  // the others cover a missing file, a foreign root, an unknown version, a point without Y, an
  // overflowing number, cut XML, repeated attributes, non-regular files and bad point counts.
  const Case cases[] = {
      {plain, true, "zlib"},
      {packed, false, "Error while loading project"},
      {(dir.Path() / "missing.cprj").string(), false, "does not exist"},
      {doc("root.cprj", "<OtherProject Version=\"1\"/>"), false, "Project data not found. Maybe the file version is not supported"},
      {doc("v2.cprj", "<CurvellaProject Version=\"2\"/>"), false, "Unsupported file version"},
      {doc("noy.cprj", "<CurvellaProject Version=\"1\"><Plot><Graphs><Graph><Values Count=\"1\"><Point X=\"1\"/>"
                       "</Values></Graph></Graphs></Plot></CurvellaProject>"), false, "is not a valid floating point value"},
      {doc("huge.cprj", "<CurvellaProject Version=\"1\"><Plot><Graphs><Graph><Values Count=\"1\"><Point X=\"1\" "
                        "Y=\"1e999\"/></Values></Graph></Graphs></Plot></CurvellaProject>"),
       false, "\"1e999\" is too large for a 64-bit floating point value"},
      {doc("bad.cprj", "<CurvellaProject Version=\"1\"><Plot>"), false, "Error while loading project"},
      // A repeated attribute is not XML: neither the fast scan of points nor the DOM picks one of the values.
      {doc("dupx.cprj", "<CurvellaProject Version=\"1\"><Plot><Graphs><Graph><Values Count=\"1\"><P X=\"1\" X=\"5\" "
                        "Y=\"2\"/></Values></Graph></Graphs></Plot></CurvellaProject>"), false,
       "Attribute \"X\" is repeated in element <P>"},
      {doc("dupx-dom.cprj", "<!-- forces the DOM way --><CurvellaProject Version=\"1\"><Plot><Graphs><Graph><Values "
                            "Count=\"1\"><P X=\"1\" Y=\"2\" X=\"5\"/></Values></Graph></Graphs></Plot></CurvellaProject>"),
       false, "Attribute \"X\" is repeated in element <P>"},
      {doc("dupv.cprj", "<CurvellaProject Version=\"1\" Version=\"1\"/>"), false, "Attribute \"Version\" is repeated"},
      // Files that are not plain files fail at once, never wait and never try to allocate their "size".
      {folder, false, "Cannot open file \"" + folder + "\". Is a directory."},
      {folder, true, "Cannot open file \"" + folder + "\". Is a directory."},
      {MakeCharDevice(dir.Path(), "zero.cprj", 1, 5), false, "It is not a regular file"},
      {MakeFifo(dir.Path(), "nobody-writes.cprj"), false, "No document element found"},
      {points("p0.cprj", "0"), false, countMessage},
      {points("pneg.cprj", "-4"), false, countMessage},
      {points("p2e9.cprj", "2000000000"), false, countMessage},
      {points("p1e11.cprj", "99999999999"), false, countMessage},
  };
  // Every message must hold its cause and also the path of the file.
  for (const auto& c : cases) {
    const std::string message = LoadError(c.file, c.compressed);
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.file << ": " << message;
    EXPECT_NE(message.find(c.file), std::string::npos) << "the message names the file";
  }
  // A truncated compressed file fails too.
  const std::string bytes = ReadAll(packed);
  // Keeps the first half of the compressed bytes, so the zlib stream ends early.
  const std::string cut = dir.Write("cut.cprjz", bytes.substr(0, bytes.size() / 2));
  EXPECT_NE(LoadError(cut, true).find("zlib"), std::string::npos);
}

// The same content is loaded with and without a comment, so the fast point scan and the DOM way
// must agree.
TEST(ProjectFile, LenientWhereTheFormatIs) {
  TTempDir dir;
  // Wrong Count, other child names, no Kind/AutoTitle, a comment (forcing the DOM way); values below
  // the smallest double read as zero either way.
  for (const char* comment : {"", "<!-- hand-edited -->"}) {
    // Count says 7 but four points follow, with an unknown Other element, a lower-case plot,
    // single-quoted attributes in reverse order, INF and values below the smallest double.
    const std::string file = dir.Write("l.cprj", std::string(kHead) + comment +
        "<CurvellaProject Version=\"1\"><Other/><plot Title=\"A\"><Graphs><Graph Title=\"g\">"
        "<Values Count=\"7\"><Point X=\"1\" Y=\"2\"/><P Y='4' X='3'></P><Point X=\"INF\" Y=\"-5E-3\"/>"
        "<Point X=\"1e-400\" Y=\"-1e-400\"/></Values></Graph></Graphs></plot></CurvellaProject>");
    TModelWorld w;
    LoadProject(w.plots, file, false);
    ASSERT_EQ(w.plots.Count(), 1u) << comment;
    const TGraph& g = *w.plots.Items(0)->GraphAt(0);
    EXPECT_EQ(g.Kind, TGraphKind::Data);
    EXPECT_TRUE(g.AutoTitle);
    // -5E-3 reads as -0.005 and -1e-400 as zero.
    EXPECT_EQ(g.ValuesY(), (TValueArray{2, 4, -0.005, 0}));
    EXPECT_TRUE(std::isinf(g.ValueX(2)));
    EXPECT_EQ(g.ValueX(3), 0.0);
    // The underflowed -1e-400 keeps its minus sign as -0.0.
    EXPECT_TRUE(std::signbit(g.ValueY(3)));
  }
}

// An unknown settings version and a non-numeric pen width each make a reported error, yet the
// diagram and graph still load.
TEST(ProjectFile, BadDiagramOrLineSettingsAreReportedAndLoadingGoesOn) {
  TTempDir dir;
  const std::string file = dir.Write("s.cprj", std::string(kHead) +
      "<CurvellaProject Version=\"1\"><Plot Title=\"A\"><PlotSettings Version=\"9\"/><Graphs>"
      "<Graph Title=\"g\"><Line><Pen Width=\"wide\"/></Line><Values><Point X=\"1\" Y=\"2\"/><Point X=\"2\" Y=\"3\"/>"
      "</Values></Graph></Graphs></Plot></CurvellaProject>");
  TModelWorld w;
  LoadProject(w.plots, file, false);
  ASSERT_EQ(w.plots.Count(), 1u);
  EXPECT_EQ(w.plots.Items(0)->GraphCount(), 1u);
  ASSERT_GE(w.prompts.errors.size(), 1u);
  // The first error must start with the text naming the diagram by title.
  EXPECT_EQ(w.prompts.errors[0].rfind("Error while loading settings of diagram \"A\"", 0), 0u);
}

TEST(ProjectFile, OneDiagramAndFailedWritesKeepTheOldFile) {
  TTempDir dir;
  TModelWorld src;
  BuildProject(src);
  const std::string file = (dir.Path() / "one.cprj").string();
  // Passing a diagram writes only that one; here the second, "Second".
  WriteProjectFile(src.plots, src.plots.Items(1), file, false);
  TModelWorld w;
  LoadProject(w.plots, file, false);
  ASSERT_EQ(w.plots.Count(), 1u);
  EXPECT_EQ(w.plots.Items(0)->Title(), "Second");
  // A write into a folder that does not exist throws.
  EXPECT_THROW(WriteProjectFile(src.plots, nullptr, (dir.Path() / "no/such/dir/x.cprj").string(), false),
               ECurvellaError);
  // Only the last name's extension counts, compared without case: a folder named .cprjz does not
  // make the file compressed.
  EXPECT_TRUE(IsCompressedName("/a/B.CPRJZ"));
  EXPECT_FALSE(IsCompressedName("/a.cprjz/b.cprj"));
}

TEST(ProjectFile, TimeMarksAndTimeAxesRoundTripAndOldFilesHaveNone) {
  TTempDir dir;
  TModelWorld src;
  // X values marked as time on one graph and Y values on another, each flag stored on its own.
  TGraph* logger = src.AddValues("logger", {1709251200, 1709251260.5}, {1, 2});
  logger->XIsTime = true;
  TGraph* swapped = src.AddValues("swapped", {1, 2}, {1709251200, 1709251260});
  swapped->YIsTime = true;
  TChart& chart = src.Plot().Chart();
  chart.LeftAxis.LabelKind = TAxisLabelKind::Numbers;
  chart.BottomAxis.LabelKind = TAxisLabelKind::Time;
  chart.BottomAxis.TimeFormat = "yyyy-MM-dd HH:mm";
  const std::string file = (dir.Path() / "t.cprj").string();
  WriteProjectFile(src.plots, nullptr, file, false);
  TModelWorld dst;
  LoadProject(dst.plots, file, false);
  const TPlot& p = *dst.plots.Items(0);
  EXPECT_TRUE(p.GraphAt(0)->XIsTime);
  EXPECT_FALSE(p.GraphAt(0)->YIsTime);
  EXPECT_FALSE(p.GraphAt(1)->XIsTime);
  EXPECT_TRUE(p.GraphAt(1)->YIsTime);
  EXPECT_EQ(p.Chart().BottomAxis, chart.BottomAxis);
  EXPECT_EQ(p.Chart().LeftAxis, chart.LeftAxis);
  EXPECT_EQ(p.GraphAt(0)->ValuesX(), logger->ValuesX());

  // Without time data nothing new is written, so older readers see the files they know.
  TModelWorld plain;
  plain.AddValues("g", {1, 2}, {3, 4});
  const std::string plainFile = (dir.Path() / "plain.cprj").string();
  WriteProjectFile(plain.plots, nullptr, plainFile, false);
  const std::string bytes = ReadAll(plainFile);
  // A project without time data writes no "Time" text at all.
  EXPECT_EQ(bytes.find("Time"), std::string::npos);
  // A file of an older version (no marks) loads unmarked, with automatic axes.
  TModelWorld old;
  LoadProject(old.plots, plainFile, false);
  EXPECT_FALSE(old.plots.Items(0)->GraphAt(0)->XIsTime);
  // A file without marks loads with no time flags and the axis label kind left at Auto.
  EXPECT_EQ(old.plots.Items(0)->Chart().BottomAxis.LabelKind, TAxisLabelKind::Auto);
}

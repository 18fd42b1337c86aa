/*
 * Writes plots to an XML project file, either as indented text or as compact text deflated with
 * zlib. WriteProjectFile counts the data points for the progress total, opens a TAtomicFile and
 * builds a TXmlWriter whose output goes into the file directly or through a TDeflateSink.
 * WriteDocument then nests the elements Plot, Graph and either Values or Formula. One TSaveCount
 * is shared by every graph, so the progress position keeps rising across graphs. The file is
 * committed only after the document has been written and, when compressed, the deflate stream has
 * been finished.
 */
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/progress.h"
#include "core/base/save_name.h"
#include "core/base/texts.h"
#include "core/base/xml_writer.h"
#include "core/model/plots.h"
#include "core/model/project_chart.h"
#include "core/model/project_file.h"
#include "core/settings/atomic_file.h"

namespace curvella {

// The extension counts only when the last dot lies after the last slash, and it is compared
// without case: "a.CPRJZ" gives true, while "dir.cprjz/a" gives false.
bool IsCompressedName(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  const auto dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = fileName.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".cprjz";
}

TProjectSaveName ProjectSaveName(const std::string& chosen, int filterIndex) {
  TProjectSaveName out;
  // The filter only picks the default extension; Compressed follows the name that results, so the
  // name decides the format.
  out.FileName = WithKnownExtension(chosen, {".cprj", ".cprjz"}, filterIndex == 2 ? ".cprjz" : ".cprj");
  out.Compressed = IsCompressedName(out.FileName);
  return out;
}

namespace {

// Points written so far, for the progress of a save.
struct TSaveCount {
  IProgress* Progress = nullptr;
  uint64_t Done = 0;
};

// Progress is stepped once per 65536 points of a graph, not once per point.
constexpr size_t kPointsPerStep = 1 << 16;

void WriteValues(TXmlWriter& w, const TGraph& g, TSaveCount& count) {
  w.StartElement("Values");
  w.IntAttribute("Count", static_cast<long long>(g.ValueCount()));
  std::string x, y;
  for (size_t i = 0; i < g.ValueCount(); ++i) {
    // The position includes points from earlier graphs: after a first graph of 100000 points, the
    // second reports 100000, then 165536, and so on.
    if (count.Progress && i % kPointsPerStep == 0) count.Progress->Step(count.Done + i);
    x.clear();
    y.clear();
    AppendRoundTrip(x, g.ValueX(i));
    AppendRoundTrip(y, g.ValueY(i));
    w.StartElement("Point");
    w.Attribute("X", x);
    w.Attribute("Y", y);
    w.EndElement();
  }
  w.EndElement();
  // Done advances only after the loop, so the next graph starts from the right base.
  count.Done += g.ValueCount();
}

void WriteFormula(TXmlWriter& w, const TFormulaParams& f) {
  w.StartElement("Formula");
  w.StartElement("Range");
  w.Attribute("Min", FormatNumber(f.Range.Min));
  w.Attribute("Max", FormatNumber(f.Range.Max));
  w.Attribute("Step", FormatNumber(f.Range.Step));
  w.IntAttribute("Points", f.Range.Points);
  w.BoolAttribute("UseStep", f.Range.UseStep);
  w.EndElement();
  w.StartElement("Code");
  w.Text(f.Code);
  w.EndElement();
  w.EndElement();
}

void WriteGraph(TXmlWriter& w, const TGraph& g, TSaveCount& count) {
  w.StartElement("Graph");
  w.Attribute("Title", g.Title());
  w.IntAttribute("Kind", static_cast<int>(g.Kind));
  w.BoolAttribute("AutoTitle", g.AutoTitle);
  // Only where set, so files without time data stay as they were.
  if (g.XIsTime) w.BoolAttribute("XTime", true);
  if (g.YIsTime) w.BoolAttribute("YTime", true);
  w.StartElement("Source");
  w.Text(g.Source);
  w.EndElement();
  WriteGraphLine(w, g);
  // Values are written only for data graphs; a formula graph writes its parameters only when it
  // has any.
  if (g.Kind == TGraphKind::Data) WriteValues(w, g, count);
  else if (g.Kind == TGraphKind::Formula && g.FormulaParams) WriteFormula(w, *g.FormulaParams);
  w.EndElement();
}

void WritePlot(TXmlWriter& w, const TPlot& p, TSaveCount& count) {
  w.StartElement("Plot");
  w.Attribute("Title", p.Title());
  w.StartElement("Factors");
  w.IntAttribute("X", p.FactorX);
  w.IntAttribute("Y", p.FactorY);
  w.EndElement();
  WritePlotChart(w, p);
  w.StartElement("Graphs");
  for (size_t i = 0; i < p.GraphCount(); ++i) WriteGraph(w, *p.GraphAt(i), count);
  w.EndElement();
  w.StartElement("Annotations");
  WritePlotAnnotations(w, p);
  w.EndElement();
  w.EndElement();
}

// Deflates into the target file as the writer produces text.
class TDeflateSink {
public:
  explicit TDeflateSink(TAtomicFile& file) : m_file(file) {
    // A failed start throws before the object exists, so deflateEnd runs only on a stream that was
    // started.
    if (deflateInit(&m_z, Z_DEFAULT_COMPRESSION) != Z_OK) throw ECurvellaError::Plain("zlib: cannot start compression");
  }
  ~TDeflateSink() { deflateEnd(&m_z); }
  void Put(std::string_view s) { Run(s, Z_NO_FLUSH); }
  void Finish() { Run({}, Z_FINISH); }

private:
  // Each pass empties the 64 KiB output buffer into the file. A buffer filled to the brim means
  // zlib may hold more output, so the loop repeats; on finish it also repeats until Z_STREAM_END,
  // so the stream trailer is written.
  void Run(std::string_view s, int flush) {
    m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    m_z.avail_in = static_cast<uInt>(s.size());
    int rc;
    do {
      m_z.next_out = m_out;
      m_z.avail_out = sizeof m_out;
      rc = deflate(&m_z, flush);
      if (rc == Z_STREAM_ERROR) throw ECurvellaError::Plain("zlib: compression failed");
      m_file.Write(std::string_view(reinterpret_cast<char*>(m_out), sizeof m_out - m_z.avail_out));
    } while (m_z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }

  TAtomicFile& m_file;
  // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocators.
  z_stream m_z{};
  // The output buffer lives inside the object, which WriteProjectFile creates on the heap.
  unsigned char m_out[1 << 16];
};

}  // namespace

namespace {

// Counts only data graphs, the same points that WriteValues reports, so the progress ends at its
// total.
uint64_t PointCount(const TPlot& p) {
  uint64_t n = 0;
  for (size_t i = 0; i < p.GraphCount(); ++i)
    if (p.GraphAt(i)->Kind == TGraphKind::Data) n += p.GraphAt(i)->ValueCount();
  return n;
}

}  // namespace

// A non-null plot writes only that plot; otherwise every plot in the list is written, in order.
void WriteDocument(const TPlots& plots, const TPlot* plot, TXmlWriter& w, IProgress* progress) {
  TSaveCount count{progress, 0};
  w.Declaration();
  w.StartElement("CurvellaProject");
  w.IntAttribute("Version", 1);
  if (plot) {
    WritePlot(w, *plot, count);
  } else {
    for (size_t i = 0; i < plots.Count(); ++i) WritePlot(w, *plots.Items(i), count);
  }
  w.EndDocument();
}

void WriteProjectFile(const TPlots& plots, const TPlot* plot, const std::string& fileName, bool compressed,
                      TWriteProtected protectedFile) {
  IProgress* progress = plots.Progress();
  if (progress) {
    uint64_t points = 0;
    if (plot) points = PointCount(*plot);
    else
      for (size_t i = 0; i < plots.Count(); ++i) points += PointCount(*plots.Items(i));
    // The total is the number of data points, the same unit that WriteValues steps in.
    progress->Start(TxtFmt("Progress_SaveProject", {fileName}), points);
  }
  // A cancelled save leaves the old file: the temporary one is dropped unrenamed.
  TAtomicFile file(fileName, protectedFile);
  if (compressed) {
    auto sink = std::make_unique<TDeflateSink>(file);
    {
      // The writer lives in its own scope, so it is gone before Finish closes the stream and no
      // text can reach the sink after that.
      TXmlWriter w([&](std::string_view s) { sink->Put(s); }, TXmlLayout::Compact);
      WriteDocument(plots, plot, w, progress);
    }
    sink->Finish();
  } else {
    TXmlWriter w([&](std::string_view s) { file.Write(s); }, TXmlLayout::Indented);
    WriteDocument(plots, plot, w, progress);
  }
  // For compressed files Finish has already run, so the committed file holds a complete deflate
  // stream.
  file.Commit();
}

}  // namespace curvella

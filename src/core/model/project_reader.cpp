// Reading project files. Values are the bulk of a big project: they are taken
// straight from the text before the DOM is built, so a project of millions of
// points needs no node or string per point. Documents with comments, CDATA or
// a DTD, or Values the fast scan does not understand, go the DOM way.
#include <zlib.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/base/error.h"
#include "core/base/file_read.h"
#include "core/base/number_text.h"
#include "core/base/progress.h"
#include "core/model/plots.h"
#include "core/model/project_chart.h"
#include "core/model/project_file.h"
#include "core/model/user_prompts.h"
#include "core/undo/history.h"

namespace curvella {

namespace {

// ------------------------------------------------------------------ file text

// Reads in blocks, and scans values in runs, so that long loads can report and be cancelled.
constexpr size_t kReadBlock = 4 << 20;
// ScanPoints reports progress once every 65536 points of one Values element.
constexpr size_t kPointsPerStep = 1 << 16;

// Pipes are read whole. For files, a buffer one byte bigger than the size at the start lets an
// unchanged file end on a short read. For example, a 10-byte file gives a buffer of 11 and a read
// of 10, which is less than 11, so the loop stops. The buffer is then cut to 10.
std::string ReadPlain(const std::string& fileName, IProgress* progress) {
  TReadFile f(fileName, TPipeUse::Read);
  if (f.IsPipe()) return f.ReadAll();
  // Read to the end, not to the size seen at the start, so a file that changes meanwhile is never cut or padded.
  std::string text(static_cast<size_t>(f.Size()) + 1, '\0');
  size_t done = 0;
  for (;;) {
    // When the buffer is full the file has grown, so the buffer doubles and reading goes on.
    if (done == text.size()) text.resize(text.size() * 2);
    const size_t want = std::min(kReadBlock, text.size() - done);
    const size_t got = f.Read(text.data() + done, want);
    done += got;
    if (progress) progress->Step(done);
    // A short read marks the end of the file.
    if (got < want) break;
  }
  text.resize(done);
  return text;
}

// Inflates the whole stream into one growing string and reports the compressed bytes taken so far.
// The loop stops at Z_STREAM_END, so any bytes after the stream are never read.
std::string ReadCompressed(const std::string& fileName, IProgress* progress) {
  TReadFile f(fileName, TPipeUse::Read);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw ECurvellaError::Plain("zlib: cannot start decompression");
  std::string text;
  std::vector<char> in(1 << 16);
  int rc = Z_OK;
  try {
    while (rc != Z_STREAM_END) {
      const size_t got = f.Read(in.data(), in.size());
      // Running out of input before the stream's end means the compressed data is cut short.
      if (got == 0) throw ECurvellaError::Plain("zlib: unexpected end of the compressed data");
      if (progress) progress->Step(z.total_in + static_cast<uint64_t>(got));
      z.next_in = reinterpret_cast<Bytef*>(in.data());
      z.avail_in = static_cast<uInt>(got);
      while (z.avail_in > 0 && rc != Z_STREAM_END) {
        // The output keeps at least 64 KiB free. An empty string first grows to 1 MiB, and after
        // that it doubles whenever less than 64 KiB is left.
        if (text.size() - z.total_out < (1 << 16)) text.resize(std::max<size_t>(text.size() * 2, 1 << 20));
        z.next_out = reinterpret_cast<Bytef*>(text.data() + z.total_out);
        // avail_out is a uInt, so one inflate call is given at most 1 GiB of room.
        z.avail_out = static_cast<uInt>(std::min<size_t>(text.size() - z.total_out, 1u << 30));
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
          throw ECurvellaError::Plain(std::string("zlib: ") + (z.msg ? z.msg : "corrupt compressed data"));
      }
    }
  } catch (...) {
    // Any throw, from zlib's errors, the reads or the progress, frees the inflate state before the
    // error goes on.
    inflateEnd(&z);
    throw;
  }
  // Cuts the string down to what was really produced.
  text.resize(z.total_out);
  inflateEnd(&z);
  return text;
}

// One bar for the whole load: reading the file is its first half, taking
// the values out of the text its second.
class TSecondHalf : public IProgress {
public:
  // Maps the scan's position in the text onto the outer bar's second half. With half 100, a text
  // of 400 bytes and done 200, the outer bar gets 100 + 200*100/400 = 150. long double keeps
  // done*half from overflowing. An empty text keeps the bar at half. Start is ignored because the
  // outer bar was already started.
  TSecondHalf(IProgress& outer, uint64_t half, uint64_t textSize) : m_outer(outer), m_half(half), m_text(textSize) {}
  void Start(const std::string&, uint64_t) override {}
  void Step(uint64_t done) override {
    m_outer.Step(m_half + (m_text ? static_cast<uint64_t>(static_cast<long double>(done) * m_half / m_text) : 0));
  }

private:
  IProgress& m_outer;
  uint64_t m_half, m_text;
};

// ------------------------------------------------------------------ fast values

struct TValues {
  TValueArray X, Y;
};

bool ParseStoredNumber(std::string_view s, double& v) {
  // ParseNumber is tried first with '.' as the decimal sign. After that, the blank-trimmed text is
  // compared in upper case, so "inf", " -Inf " and "nan" are also taken.
  if (ParseNumber(s, '.', v)) return true;
  // Values written as INF / -INF / NAN read back.
  std::string t(TrimBlanks(s));
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (t == "INF") v = std::numeric_limits<double>::infinity();
  else if (t == "-INF") v = -std::numeric_limits<double>::infinity();
  else if (t == "NAN") v = std::numeric_limits<double>::quiet_NaN();
  else return false;
  return true;
}

// These are the four blank characters that XML allows between tokens.
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool IsNameChar(char c) { return !IsSpace(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '\0'; }

// Parses the children of one Values element starting at `p` (just after the
// start tag). Returns the position of "</Values" or npos when the content is
// not plain point elements with numeric X and Y.
size_t ScanPoints(const std::string& t, size_t p, TValues& out, IProgress* progress) {
  // Each child must be one element whose attributes are all distinct, at most four of them,
  // including both X and Y. It may be self-closing or empty with a matching end tag. Values of
  // other attributes are skipped, not checked.
  const size_t n = t.size();
  while (true) {
    while (p < n && IsSpace(t[p])) ++p;
    if (p >= n || t[p] != '<') return std::string::npos;
    if (t.compare(p, 8, "</Values") == 0) return p;
    ++p;
    const size_t nameStart = p;
    while (p < n && IsNameChar(t[p])) ++p;
    if (p == nameStart) return std::string::npos;
    const std::string_view name(t.data() + nameStart, p - nameStart);
    bool haveX = false, haveY = false;
    double x = 0, y = 0;
    // Attribute names seen so far. A fifth attribute, or one already seen, sends the whole Values
    // element to the DOM way.
    std::string_view seen[4];
    size_t seenCount = 0;
    while (true) {
      while (p < n && IsSpace(t[p])) ++p;
      if (p >= n) return std::string::npos;
      if (t[p] == '/' || t[p] == '>') break;
      const size_t an = p;
      while (p < n && IsNameChar(t[p])) ++p;
      const std::string_view attr(t.data() + an, p - an);
      // A repeated attribute is not XML: the DOM way refuses it.
      if (seenCount == std::size(seen) || std::find(seen, seen + seenCount, attr) != seen + seenCount)
        return std::string::npos;
      seen[seenCount++] = attr;
      while (p < n && IsSpace(t[p])) ++p;
      if (p >= n || t[p] != '=') return std::string::npos;
      ++p;
      while (p < n && IsSpace(t[p])) ++p;
      if (p >= n || (t[p] != '"' && t[p] != '\'')) return std::string::npos;
      const char quote = t[p++];
      const size_t vs = p;
      while (p < n && t[p] != quote) ++p;
      if (p >= n) return std::string::npos;
      const std::string_view value(t.data() + vs, p - vs);
      ++p;
      if (attr == "X" || attr == "Y") {
        // Entity references would need decoding, so such values are left to pugixml.
        if (value.find('&') != std::string_view::npos) return std::string::npos;
        double v;
        if (!ParseStoredNumber(value, v)) return std::string::npos;  // the DOM way reports it, if it matters
        if (attr == "X") x = v, haveX = true;
        else y = v, haveY = true;
      }
    }
    if (!haveX || !haveY) return std::string::npos;
    // The attribute loop only leaves on '/' or '>', so t[p] is one of them here.
    if (t[p] == '/') {
      if (p + 1 >= n || t[p + 1] != '>') return std::string::npos;
      p += 2;
    } else {
      ++p;  // '>': only blanks, then the matching end tag
      while (p < n && IsSpace(t[p])) ++p;
      // The end tag must repeat the start tag's name exactly, for example "<P X='1' Y='2'></P>".
      if (t.compare(p, 2, "</") != 0 || t.compare(p + 2, name.size(), name) != 0) return std::string::npos;
      p += 2 + name.size();
      while (p < n && IsSpace(t[p])) ++p;
      if (p >= n || t[p] != '>') return std::string::npos;
      ++p;
    }
    out.X.push_back(x);
    out.Y.push_back(y);
    // One graph may hold most of the file.
    if (progress && out.X.size() % kPointsPerStep == 0) progress->Step(p);
  }
}

// Offset of each fast-read Values element's name -> its values. The element's
// content is blanked so the DOM does not see the points again.
std::unordered_map<ptrdiff_t, TValues> ExtractValues(std::string& t, IProgress* progress) {
  // The plain text search below would also find "<Values" inside comments, CDATA or a DTD, so such
  // documents skip the fast scan entirely.
  std::unordered_map<ptrdiff_t, TValues> found;
  if (t.find("<!--") != std::string::npos || t.find("<![CDATA[") != std::string::npos ||
      t.find("<!DOCTYPE") != std::string::npos)
    return found;
  size_t p = 0;
  while ((p = t.find("<Values", p)) != std::string::npos) {
    // The offset of the name, not of '<', is kept because ReadGraph looks elements up by pugixml's
    // offset_debug of the same buffer.
    const size_t nameAt = p + 1;
    p += 7;
    // "<Values" must be followed by a blank, '>' or '/', so an element such as "<ValuesX" is not
    // taken.
    if (p >= t.size() || !(IsSpace(t[p]) || t[p] == '>' || t[p] == '/')) continue;
    // End of the start tag, minding quoted attribute values.
    char quote = 0;
    while (p < t.size() && (quote || t[p] != '>')) {
      if (quote) {
        if (t[p] == quote) quote = 0;
      } else if (t[p] == '"' || t[p] == '\'') {
        quote = t[p];
      }
      ++p;
    }
    // A self-closing Values element has no content to scan.
    if (p >= t.size() || t[p - 1] == '/') continue;
    const size_t contentStart = ++p;
    TValues values;
    const size_t end = ScanPoints(t, contentStart, values, progress);
    // A failed scan leaves the content for the DOM, and the search goes on after the start tag.
    if (end == std::string::npos) continue;
    // Blanking with spaces instead of erasing keeps every later offset unchanged, so the keys
    // still match offset_debug after the in-place parse.
    std::memset(t.data() + contentStart, ' ', end - contentStart);
    found.emplace(static_cast<ptrdiff_t>(nameAt), std::move(values));
    // The search goes on from "</Values", past the points just taken.
    p = end;
    if (progress) progress->Step(p);
  }
  return found;
}

// pugixml takes an element with a repeated attribute, which XML forbids; a
// reader that kept the first or the last would silently pick one value.
void RefuseRepeatedAttributes(const pugi::xml_node& root) {
  // Walks the element tree with an explicit stack and compares each pair of attribute names of an
  // element, matching case exactly. Points taken by the fast scan are no longer in the DOM, but
  // ScanPoints already refused repeats there.
  std::vector<pugi::xml_node> stack{root};
  while (!stack.empty()) {
    const pugi::xml_node node = stack.back();
    stack.pop_back();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
      for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
        if (std::strcmp(a.name(), b.name()) == 0)
          throw ECurvellaError::Plain(std::string("Attribute \"") + a.name() + "\" is repeated in element <" +
                                      node.name() + "> (at byte " + std::to_string(node.offset_debug()) + ")");
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) stack.push_back(c);
  }
}

// ------------------------------------------------------------------ elements

bool ReadBoolText(std::string_view s, bool def) {
  // Case is ignored. Anything other than true or false, including the empty value pugixml gives
  // for a missing attribute, yields def.
  std::string t(s);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  return def;
}

// Case-insensitive, unlike the child() lookups used elsewhere in this file.
bool NameIs(const pugi::xml_node& n, const char* name) { return strcasecmp(n.name(), name) == 0; }

// A missing attribute gives def unchecked. A present one must parse after trimming and lie in
// [min, max], or loading fails.
long long Int64Attr(const pugi::xml_node& n, const char* name, long long def, long long min, long long max) {
  const pugi::xml_attribute a = n.attribute(name);
  if (!a) return def;
  long long v;
  if (!ParseInt64(TrimBlanks(a.value()), v) || v < min || v > max)
    throw ECurvellaError::Plain(std::string("\"") + a.value() + "\" is not a valid integer value");
  return v;
}

int IntAttr(const pugi::xml_node& n, const char* name, int def) {
  // For example, "3000000000" is outside 32 bits and is refused.
  return static_cast<int>(Int64Attr(n, name, def, INT32_MIN, INT32_MAX));
}

double RealAttr(const pugi::xml_node& n, const char* name) {
  const pugi::xml_attribute a = n.attribute(name);
  double v;
  // There is no default: a missing attribute also fails, which fails the load for a point or
  // formula range without it.
  if (!a || !ParseStoredNumber(a.value(), v)) {
    // Beyond the largest double is refused by name; below the smallest reads as zero.
    if (a && ParseNumberText(a.value(), '.', v) == TNumberText::TooLarge)
      throw ECurvellaError("Err_NumberTooLarge", {std::string(TrimBlanks(a.value()))});
    throw ECurvellaError::Plain(std::string("\"") + (a ? a.value() : "") + "\" is not a valid floating point value");
  }
  return v;
}

std::string ClassName(const std::exception& e) {
  // Names the exception kind for the error texts; EMathError is tested before ECurvellaError, and
  // any other exception is named Exception.
  if (dynamic_cast<const EMathError*>(&e)) return "EMathError";
  if (dynamic_cast<const ECurvellaError*>(&e)) return "ECurvellaError";
  return "Exception";
}

struct TReadContext {
  TPlots& plots;
  std::unordered_map<ptrdiff_t, TValues>& fast;
  void Report(const std::string& text) {
    // Without a prompts service, such reports are dropped and loading goes on.
    if (IUserPrompts* p = plots.Prompts()) p->ShowError(text);
  }
};

// A bad Line is reported and the graph keeps going. Bad values or formula attributes throw and
// fail the whole load. The fast values are moved out of the map by the offset of the Values
// element.
void ReadGraph(TReadContext& ctx, TPlot& plot, const pugi::xml_node& node) {
  TGraph* g = plot.CreateGraph(node.attribute("Title").value());
  g->Kind = static_cast<TGraphKind>(IntAttr(node, "Kind", 0));
  g->AutoTitle = ReadBoolText(node.attribute("AutoTitle").value(), true);
  g->XIsTime = ReadBoolText(node.attribute("XTime").value(), false);
  g->YIsTime = ReadBoolText(node.attribute("YTime").value(), false);
  g->Source = node.child("Source").text().get();
  if (pugi::xml_node line = node.child("Line")) {
    try {
      ReadGraphLine(line, *g);
    } catch (const std::exception& e) {
      ctx.Report(TxtFmt("PlotErr_LoadLine", {g->Title(), ClassName(e), e.what()}));
    }
  }
  if (g->Kind == TGraphKind::Data) {
    if (pugi::xml_node values = node.child("Values")) {
      auto it = ctx.fast.find(values.offset_debug());
      if (it != ctx.fast.end()) {
        // The map entry is left empty; each Values element has one offset, so one graph uses it.
        g->MutableValuesX() = std::move(it->second.X);
        g->MutableValuesY() = std::move(it->second.Y);
      } else {
        for (pugi::xml_node pt : values.children()) {
          if (pt.type() != pugi::node_element) continue;
          g->MutableValuesX().push_back(RealAttr(pt, "X"));
          g->MutableValuesY().push_back(RealAttr(pt, "Y"));
        }
      }
    }
  } else if (g->Kind == TGraphKind::Formula) {
    const pugi::xml_node formula = node.child("Formula");
    // A missing Formula or Range gives empty nodes, so the RealAttr calls below throw.
    const pugi::xml_node range = formula.child("Range");
    auto f = std::make_unique<TFormulaParams>();
    f->Range.Min = RealAttr(range, "Min");
    f->Range.Max = RealAttr(range, "Max");
    f->Range.Step = RealAttr(range, "Step");
    // The count is checked with the range when the points are computed, before anything is sized.
    f->Range.Points = Int64Attr(range, "Points", 0, INT64_MIN, INT64_MAX);
    f->Range.UseStep = ReadBoolText(range.attribute("UseStep").value(), false);
    f->Code = formula.child("Code").text().get();
    g->FormulaParams = std::move(f);
    // The points are computed before the graph is announced, so listeners see it complete.
    g->Recalculate();
  }
  plot.GraphAdded(g);
}

// Factors default to 0 only when the Factors element is there; otherwise the plot keeps its own.
// Chart errors are reported and skipped, while annotation errors end the load.
void ReadPlot(TReadContext& ctx, TPlot& plot, const pugi::xml_node& node) {
  plot.SetTitle(node.attribute("Title").value());
  if (pugi::xml_node f = node.child("Factors")) {
    plot.FactorX = IntAttr(f, "X", 0);
    plot.FactorY = IntAttr(f, "Y", 0);
  }
  try {
    ReadPlotChart(node, plot);
  } catch (const std::exception& e) {
    ctx.Report(TxtFmt("PlotErr_LoadFormat", {plot.Title(), ClassName(e), e.what()}));
  }
  if (pugi::xml_node graphs = node.child("Graphs")) {
    for (pugi::xml_node g : graphs.children())
      if (g.type() == pugi::node_element) ReadGraph(ctx, plot, g);
  }
  if (pugi::xml_node notes = node.child("Annotations")) ReadPlotAnnotations(notes, plot);
}

}  // namespace

// Any failure, including a missing file, is wrapped as ProjErr_Load. Diagrams adopted before the
// failure stay in the project.
void ReadDocument(TPlots& plots, const std::string& fileName, bool compressed) {
  try {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) throw ECurvellaError("ProjErr_DoesNotExist", {fileName});
    IProgress* progress = plots.Progress();
    const uint64_t fileSize = std::filesystem::file_size(fileName, ec);
    // The bar spans twice the file size: one half for reading, one for the scan. If the size is
    // unknown, the total is 0.
    if (progress) progress->Start(TxtFmt("Progress_LoadProject", {fileName}), ec ? 0 : 2 * fileSize);
    std::string text = compressed ? ReadCompressed(fileName, progress) : ReadPlain(fileName, progress);
    std::optional<TSecondHalf> scan;
    if (progress) scan.emplace(*progress, ec ? 0 : fileSize, text.size());
    auto fast = ExtractValues(text, scan ? &*scan : nullptr);
    pugi::xml_document doc;
    // The in-place parse makes the DOM point into text, which is declared before doc and so
    // outlives it.
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
      throw ECurvellaError::Plain(std::string(parsed.description()) + " (at byte " + std::to_string(parsed.offset) + ")");
    RefuseRepeatedAttributes(doc);
    pugi::xml_node root;
    // The first top-level element named exactly CurvellaProject is the root.
    for (pugi::xml_node n : doc.children())
      if (n.type() == pugi::node_element && std::strcmp(n.name(), "CurvellaProject") == 0) {
        root = n;
        break;
      }
    if (!root) throw ECurvellaError("ProjErr_NoRoot");
    // A missing Version reads as 0 and is refused like any other version.
    if (IntAttr(root, "Version", 0) != 1) throw ECurvellaError("ProjErr_WrongVersion");
    TReadContext ctx{plots, fast};
    for (pugi::xml_node n : root.children()) {
      if (n.type() != pugi::node_element || !NameIs(n, "Plot")) continue;
      // A diagram that fails while being read is freed by its unique_ptr and never joins the
      // project.
      std::unique_ptr<TPlot> plot = plots.CreateDetachedPlot();
      ReadPlot(ctx, *plot, n);
      plots.AdoptPlot(std::move(plot));
    }
  } catch (const std::exception& e) {
    throw ECurvellaError("ProjErr_Load", {fileName, e.what()});
  }
}

// On failure, the history is switched on again and Loading is cleared, but the project has already
// been reset. Its name and form are then left as they were. ProjectLoaded fires while loading is
// still flagged and the history is off. Clearing the history last drops whatever the reset and the
// read left there.
void LoadProject(TPlots& plots, const std::string& fileName, bool compressed) {
  TKavHistory* history = plots.History();
  plots.Loading = true;
  if (history) history->Enabled = false;
  try {
    plots.Reset();
    ReadDocument(plots, fileName, compressed);
  } catch (...) {
    if (history) history->Enabled = true;
    plots.Loading = false;
    throw;
  }
  plots.IsNew = false;
  plots.Compressed = compressed;
  plots.FileName = fileName;
  plots.ProjectLoaded();
  if (history) history->Enabled = true;
  plots.Loading = false;
  if (history) history->Clear();
}

}  // namespace curvella

// title, caption, axis, legend, style, font, size and diagram: the format
// dialogs' edits as commands. Each command is one undo step of the kind the
// dialog records, made only when something changed.
#include "core/console/chart_cmds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/chart/format_edit.h"
#include "core/chart/image_export.h"
#include "core/console/console.h"
#include "core/console/key_values.h"
#include "core/console/standard_cmds.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/time/time_stamp.h"
#include "core/undo/chart_commands.h"
#include "core/undo/history.h"

namespace curvella {

// The help text is the description, the usage lines and the single example, in that order.
std::string TChartConCmd::Help() const {
  return m_description + ".\r\n\r\nUsing:\r\n" + m_usage + "\r\n\r\nExample:\r\n  " + m_example;
}

namespace {

// ---- words ---------------------------------------------------------------------

bool IsKnownKey(const std::string& word, std::initializer_list<const char*> known) {
  // Only a word holding '=' can be a key. Its key is lowercased before the comparison, so the
  // match ignores case as long as the entries in known are lowercase.
  const size_t eq = word.find('=');
  if (eq == std::string::npos) return false;
  const std::string key = LowerCase(word.substr(0, eq));
  return std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
}

// The words after the keyword: those `bare` takes go to `plain`, the rest must
// be known key=value words (TKeyValues refuses others, naming the keys).
TKeyValues SplitKeyWords(const TCmdArgs& args, std::initializer_list<const char*> known, const std::string& what,
                         std::vector<std::string>& plain, const std::function<bool(const std::string&)>& bare) {
  // Keeping args[0] at the front gives TKeyValues the same layout as a full command line, starting
  // at index 1. A word goes to plain only if it is not a known key and bare accepts it. With
  // title's accept-all bare, "title a=b sub=c" gives the text "a=b" and sub "c".
  TCmdArgs keyed{args[0]};
  for (size_t i = 1; i < args.size(); ++i) {
    if (!IsKnownKey(args[i], known) && bare(args[i])) plain.push_back(args[i]);
    else keyed.push_back(args[i]);
  }
  return TKeyValues(keyed, 1, known, what);
}

// "\n" in a text given on a command line is a line break, as in gnuplot.
std::vector<std::string> TextLines(const std::string& text) {
  // Empty text yields no lines at all, which is how "" clears a title. Each literal backslash-n
  // splits, so "a\nb" becomes "a" and "b", and a trailing "\n" adds an empty last line. A
  // backslash before any other character is kept as is.
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      lines.push_back(std::move(line));
      line.clear();
      ++i;
    } else {
      line += text[i];
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

TPlot& PlotOf(TConsole& console) {
  TPlot* plot = console.Context().CurrentPlot();
  // Throws instead of refusing, so callers need no check and get a reference that is never null.
  if (!plot) throw ECurvellaError::Plain("There is no diagram.");
  return *plot;
}

TKavHistory* HistoryOf(TConsole& console) { return console.Context().Project().History(); }

// Runs the edit as one step of the given kind; the chart repaints once.
template <class TStep>
void ChangeChart(TConsole& console, TChart& chart, std::unique_ptr<TStep> before, const std::function<void()>& edit) {
  // The caller builds before while the chart still holds its old state; the edit then runs inside
  // a TChartChangeScope. The lambda reports true whatever the edit did.
  RecordChartStep(HistoryOf(console), std::move(before), [&] {
    TChartChangeScope scope(chart);
    edit();
    return true;
  });
}

std::string Join(std::initializer_list<const char*> names) {
  std::string list;
  // Produces "a, b, c" for the names a, b and c.
  for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  return list;
}

// The index of the word among the names, else an error that lists them.
int ChoiceOf(const std::string& key, const std::string& word, std::initializer_list<const char*> names) {
  // Matching is case-insensitive through SameText, and the result is the position in the list:
  // grid=Minor gives 1.
  int i = 0;
  for (const char* n : names) {
    if (SameText(word, n)) return i;
    ++i;
  }
  throw ECurvellaError::Plain("\"" + key + "=" + word + "\": expected one of " + Join(names) + ".");
}

int IntIn(const TKeyValues& kv, const char* key, int low, int high) {
  // Both ends are inclusive: for width, 1 and 100 pass while 0 and 101 throw. Callers call this
  // only after kv.Has(key).
  const long long v = *kv.Int(key);
  if (v < low || v > high)
    throw ECurvellaError::Plain(std::string(key) + "= must lie between " + std::to_string(low) + " and " +
                                std::to_string(high) + ".");
  return static_cast<int>(v);
}

// ---- title, caption ------------------------------------------------------------------

void SetTitleText(TChartTitle& title, const std::string& text, bool stackedUpwards) {
  // An empty text gives no lines and leaves Visible as it was, while any text turns the title on.
  title.Lines = TitleLinesForBox(TextLines(text), stackedUpwards);
  if (!title.Lines.empty()) title.Visible = true;
}

class TTitleConCmd : public TChartConCmd {
public:
  TTitleConCmd()
      : TChartConCmd("title", "Set the title and the subtitle of the current diagram",
                     "TITLE [TEXT] [sub=TEXT]\r\n"
                     "  TEXT becomes the title, sub= the subtitle; \"\" clears one, \\n breaks a line.",
                     "title \"Resonance\" sub=\"Sample 4, 20 °C\"") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    std::vector<std::string> words;
    // Title's bare accepts every word, so any word that is not sub= becomes part of the title
    // text.
    const TKeyValues kv = SplitKeyWords(args, {"sub"}, "title", words, [](const std::string&) { return true; });
    if (words.empty() && !kv.Has("sub")) return console.Refuse("A title text or sub= is expected.");
    std::string text;
    // The words are joined with single spaces: title Big Run becomes "Big Run".
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    TChart& chart = PlotOf(console).Chart();
    // Both titles in one step when both change.
    ChangeChart(console, chart, TChartFormatCommand::ForChart(chart, "TChart_UndoFormatTitle"), [&] {
      // The title changes only when text words were given, and the subtitle only when sub=
      // appears. So "title sub=\"\"" clears just the subtitle.
      if (!words.empty()) SetTitleText(chart.Title, text, false);
      if (auto sub = kv.Text("sub")) SetTitleText(chart.SubTitle, *sub, false);
    });
    return TCmdResult::Done;
  }
};

class TCaptionConCmd : public TChartConCmd {
public:
  TCaptionConCmd()
      : TChartConCmd("caption", "Set the captions under the current diagram",
                     "CAPTION [first=TEXT] [second=TEXT]\r\n"
                     "  The first caption goes under the plot, the second under the first; \"\" clears one.",
                     "caption first=\"Measured 2024-05-06\" second=\"Run 12\"") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    // Caption uses TKeyValues directly with no bare words, so any word other than first= or
    // second= is refused.
    const TKeyValues kv(args, 1, {"first", "second"}, "caption");
    if (!kv.Has("first") && !kv.Has("second")) return console.Refuse("first= or second= is expected.");
    TChart& chart = PlotOf(console).Chart();
    ChangeChart(console, chart, TChartFormatCommand::ForChart(chart, "TChart_UndoFormatFoot"), [&] {
      // Captions are laid out with stackedUpwards true, whereas titles use false.
      if (auto t = kv.Text("first")) SetTitleText(chart.Foot, *t, true);
      if (auto t = kv.Text("second")) SetTitleText(chart.SubFoot, *t, true);
    });
    return TCmdResult::Done;
  }
};

// ---- axis ------------------------------------------------------------------------------

// The factor menu's powers of ten.
constexpr int kFactors[] = {-18, -15, -12, -9, -6, -3, -2, -1, 0, 1, 2, 3, 6, 9, 12, 15, 18};

int FactorPower(const std::string& text) {
  const double v = ArgToFloat(text);
  if (v > 0 && std::isfinite(v)) {
    // The power is log10 of the value, rounded. "1e3" gives 3, which is in kFactors, with a ratio
    // of exactly 1. "2000" also rounds to 3, but 2000/1000 - 1 = 1 fails the 1e-9 test. "1e4"
    // gives 4, which is not in the menu. The tolerance absorbs floating-point error in values such
    // as 0.001.
    const int power = static_cast<int>(std::lround(std::log10(v)));
    if (std::find(std::begin(kFactors), std::end(kFactors), power) != std::end(kFactors) &&
        std::fabs(v / std::pow(10.0, power) - 1) < 1e-9)
      return power;
  }
  throw ECurvellaError::Plain("\"factor=" + text +
                              "\": expected a power of ten of the factor menu: 1e-18, 1e-15 ... 1e-3, 0.01, 0.1, 1, "
                              "10, 100, 1e3, 1e6 ... 1e18.");
}

class TAxisConCmd : public TChartConCmd {
public:
  TAxisConCmd()
      : TChartConCmd(
            "axis", "Format the X or Y axis of the current diagram",
            "AXIS x|y [title=TEXT] [log=yes|no] [base=B] [min=V|auto] [max=V|auto] [auto] [step=S|auto]\r\n"
            "     [invert=yes|no] [factor=F] [format=TEXT] [grid=major|minor|none] [time=yes|no|auto]\r\n"
            "  min= and max= fix the ends (auto, or the word auto for both, lets the data decide);\r\n"
            "  step= is the distance of the labels; base= the logarithm's base (10 unless given);\r\n"
            "  factor= shows the values divided by a power of ten (1e3: thousands); format= is the\r\n"
            "  labels' number format (\"0.00\", \"0.0E+00\"; \"\" for the default); grid= shows the\r\n"
            "  major grid lines, both major and minor ones, or none. time=yes shows the values as dates\r\n"
            "  and times (seconds since 1970 UTC), no as numbers, auto as the graphs are; on a time axis\r\n"
            "  format= is a date pattern (\"yyyy-MM-dd HH:mm\"; \"\" to suit the step) and min= and\r\n"
            "  max= may be time stamps (2024-03-01T12:00).",
            "axis y title=\"Amplitude, V\" log=yes min=1e-3 max=1e3 grid=minor") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    std::vector<std::string> words;
    const TKeyValues kv = SplitKeyWords(
        args, {"title", "log", "base", "min", "max", "step", "invert", "factor", "format", "grid", "time"}, "axis", words,
        [](const std::string& w) { return SameText(w, "x") || SameText(w, "y") || SameText(w, "auto"); });
    bool x = false, y = false, automatic = false;
    for (const std::string& w : words) {
      if (SameText(w, "auto")) automatic = true;
      else (SameText(w, "x") ? x : y) = true;
    }
    if (x == y) return console.Refuse("Name one axis: x or y.");
    TPlot& plot = PlotOf(console);
    TChart& chart = plot.Chart();
    // axis refers to the live chart axis. All edits below go to the copy next, which the
    // ChangeChart lambda assigns back in one go.
    TChartAxis& axis = x ? chart.BottomAxis : chart.LeftAxis;

    // Everything is checked before anything changes.
    TChartAxis next = axis;
    if (auto t = kv.Text("title")) {
      next.Title.Caption = JoinCaptionLines(TextLines(*t));
      next.Title.Visible = true;
    }
    if (kv.Has("log")) next.Logarithmic = *kv.Flag("log");
    if (kv.Has("base")) {
      const double base = *kv.Float("base");
      if (!(base > 1) || !std::isfinite(base)) return console.Refuse(Txt("TChart_LogBase"));
      next.LogarithmicBase = base;
    }
    if (kv.Has("invert")) next.Inverted = *kv.Flag("invert");
    if (auto t = kv.Text("time")) {
      // auto maps to 0, yes to 2 and no to 1, cast straight to TAxisLabelKind, so this relies on
      // the enum's order.
      const int kind = SameText(*t, "auto") ? 0 : *kv.Flag("time") ? 2 : 1;
      next.LabelKind = static_cast<TAxisLabelKind>(kind);
    }
    // What the axis will show decides what format= and the limits mean.
    const bool time = next.LabelKind == TAxisLabelKind::Auto ? chart.GraphsAreTime(x)
                                                              : next.LabelKind == TAxisLabelKind::Time;
    // On a time axis the text is stored as given, "" included. On a number axis "" falls back to
    // kDefaultAxisValuesFormat.
    if (auto f = kv.Text("format")) {
      if (time) next.TimeFormat = *f;
      else next.AxisValuesFormat = f->empty() ? kDefaultAxisValuesFormat : *f;
    }
    if (auto g = kv.Text("grid")) {
      const int grid = ChoiceOf("grid", *g, {"major", "minor", "none"});
      // major (0) shows only the major grid, minor (1) shows both grids, and none (2) shows
      // neither.
      next.Grid.Visible = grid != 2;
      next.MinorGrid.Visible = grid == 1;
    }
    // The limits start from the axis's current values, so any end or step not named keeps what it
    // has.
    TAxisLimits limits = ReadAxisLimits(next);
    // The bare word auto frees both ends. The loop below still runs afterwards, so "auto min=0"
    // frees only max.
    if (automatic) limits.AutoMin = limits.AutoMax = true;
    for (const auto& [key, value, isAuto] :
         {std::tuple{"min", &limits.Min, &limits.AutoMin}, std::tuple{"max", &limits.Max, &limits.AutoMax},
          std::tuple{"step", &limits.Step, &limits.AutoStep}}) {
      auto text = kv.Text(key);
      if (!text) continue;
      *isAuto = SameText(*text, "auto");
      double stamp;
      // auto stores 0 beside its flag. On a time axis, min= and max= are first tried as time
      // stamps and otherwise read as plain numbers. step= is always a plain number.
      if (*isAuto) *value = 0;
      else if (time && std::string_view(key) != "step" && TTimeColumn().Read(*text, stamp)) *value = stamp;
      else *value = ArgToFloat(*text);
    }
    // An automatic step is stored as 0 even when step= was not given, before the limits are
    // checked.
    if (limits.AutoStep) limits.Step = 0;
    if (const std::string fault = AxisLimitsFault(limits); !fault.empty()) return console.Refuse(Txt(fault));
    // Only fixed ends are checked: an automatic end may sit at any value.
    if (next.Logarithmic && ((!limits.AutoMin && limits.Min <= 0) || (!limits.AutoMax && limits.Max <= 0)))
      return console.Refuse("A logarithmic axis needs limits above zero.");
    WriteAxisLimits(next, limits);
    // Without factor= the plot's current power for this axis is kept, so factorChanges below is
    // false.
    const int factor = kv.Has("factor") ? FactorPower(*kv.Text("factor")) : (x ? plot.FactorX : plot.FactorY);

    TKavHistory* history = HistoryOf(console);
    const bool factorChanges = factor != (x ? plot.FactorX : plot.FactorY);
    // The group is opened only when the factor and the axis format both change, so the two steps
    // undo together; a single change stays a single step.
    const TUndoGroupScope group(history, factorChanges && !(next == axis), Txt("TChart_UndoFormatAxis"));
    ChangeChart(console, chart, std::make_unique<TChartFormatCommand>(chart, axis), [&] { axis = next; });
    if (factorChanges) {
      // The factor command is built while the plot still holds the old factor.
      auto step = std::make_unique<TAxisFactorCommand>(plot);
      (x ? plot.FactorX : plot.FactorY) = factor;
      // Without a history the factor still changes; there is just no undo step.
      if (history) history->Append(std::move(step));
      chart.Changed();
      console.Context().AxisFactorsChanged(plot);
    }
    return TCmdResult::Done;
  }
};

// ---- legend ------------------------------------------------------------------------------

class TLegendConCmd : public TChartConCmd {
public:
  TLegendConCmd()
      : TChartConCmd("legend", "Show, hide or place the legend of the current diagram",
                     "LEGEND [on|off] [place=right|top|left|bottom|inside] [title=TEXT]\r\n"
                     "  inside lays the legend over the plot at its right edge, taking no room; title= heads it\r\n"
                     "  (\"\" for none).",
                     "legend place=bottom title=\"Runs\"") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    std::vector<std::string> words;
    const TKeyValues kv = SplitKeyWords(args, {"place", "title"}, "legend", words, [](const std::string& w) {
      return SameText(w, "on") || SameText(w, "off");
    });
    // The last on or off word wins. With neither word the legend is shown, so "legend place=top"
    // also turns it on.
    const bool visible = words.empty() ? true : SameText(words.back(), "on");
    int place = -1;
    if (auto p = kv.Text("place")) place = ChoiceOf("place", *p, {"right", "top", "left", "bottom", "inside"});
    TChart& chart = PlotOf(console).Chart();
    ChangeChart(console, chart, std::make_unique<TChartFormatCommand>(chart, chart.Legend), [&] {
      TChartLegend& legend = chart.Legend;
      legend.Visible = visible;
      if (place >= 0) {
        // The fifth entry, inside, maps to Right; what sets it apart is ResizeChart = false.
        // Choosing any other place does not set ResizeChart back to true.
        static constexpr TLegendPlace kPlaces[] = {TLegendPlace::Right, TLegendPlace::Top, TLegendPlace::Left,
                                                   TLegendPlace::Bottom, TLegendPlace::Right};
        TLegendPosition position = ReadLegendPosition(legend);
        position.Place = kPlaces[place];
        WriteLegendPosition(legend, position);
        // Inside: at the right, taking no room from the plot.
        if (place == 4) legend.ResizeChart = false;
      }
      if (auto t = kv.Text("title")) legend.TitleLines = TextLines(*t);
    });
    return TCmdResult::Done;
  }
};

// ---- style -------------------------------------------------------------------------------

struct TNamedColor {
  const char* Name;
  TColor Color;
};
// Names are matched through SameText in ParseColorText, so case does not matter. Both gray and
// grey are accepted.
const TNamedColor kColorNames[] = {
    {"black", RgbColor(0, 0, 0)},          {"white", RgbColor(255, 255, 255)},  {"red", RgbColor(255, 0, 0)},
    {"green", RgbColor(0, 128, 0)},        {"blue", RgbColor(0, 0, 255)},       {"yellow", RgbColor(255, 255, 0)},
    {"cyan", RgbColor(0, 255, 255)},       {"magenta", RgbColor(255, 0, 255)},  {"gray", RgbColor(128, 128, 128)},
    {"grey", RgbColor(128, 128, 128)},     {"silver", RgbColor(192, 192, 192)}, {"orange", RgbColor(255, 165, 0)},
    {"purple", RgbColor(128, 0, 128)},     {"brown", RgbColor(165, 42, 42)},    {"navy", RgbColor(0, 0, 128)},
    {"maroon", RgbColor(128, 0, 0)},       {"olive", RgbColor(128, 128, 0)},    {"teal", RgbColor(0, 128, 128)},
    {"lime", RgbColor(0, 255, 0)},         {"pink", RgbColor(255, 192, 203)},   {"dark-red", RgbColor(139, 0, 0)},
    {"dark-green", RgbColor(0, 100, 0)},   {"dark-blue", RgbColor(0, 0, 139)},  {"dark-gray", RgbColor(64, 64, 64)},
    {"light-gray", RgbColor(211, 211, 211)},
};

// Returns -1 for any character that is not a hex digit, which makes ParseColorText reject the
// whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The error message rebuilds the name list from kColorNames, so it always matches the table.
TColor ColorArg(const std::string& text) {
  TColor c;
  if (ParseColorText(text, c)) return c;
  std::string names;
  for (const TNamedColor& n : kColorNames) names += (names.empty() ? "" : ", ") + std::string(n.Name);
  throw ECurvellaError::Plain("\"color=" + text + "\": expected #rrggbb, #rgb or one of " + names + ".");
}

// The index of a name is cast straight to TPointerStyle in TStyleConCmd, so this order is the
// enum's order.
const char* const kMarkerNames[] = {"square", "circle", "triangle", "down-triangle", "cross", "x", "star",
                                    "diamond", "dot", "none", "left-triangle", "right-triangle", "hexagon"};

// graph=N[,N...], all or a title; without it the selected graphs, else the current one.
std::vector<TLineSeries*> StyledLines(TConsole& console, TPlot& plot, const std::optional<std::string>& which) {
  TGraphArray graphs;
  if (!which) {
    graphs = console.Context().SelectedGraphs();
  } else if (SameText(*which, "all")) {
    for (size_t i = 0; i < plot.GraphCount(); ++i) graphs.push_back(plot.GraphAt(i));
  } else {
    // Titles are compared exactly, case included, and every graph with that title is styled.
    for (size_t i = 0; i < plot.GraphCount(); ++i)
      if (plot.GraphAt(i)->Title() == *which) graphs.push_back(plot.GraphAt(i));
    if (graphs.empty()) {
      // Numbers from 1, separated by commas.
      size_t start = 0;
      // Splitting "1,3": the first word is "1" and start becomes 2. No comma follows, so comma
      // becomes 3, the word is "3" and start becomes 4, which ends the loop.
      while (start <= which->size()) {
        const size_t comma = std::min(which->find(',', start), which->size());
        const std::string word = which->substr(start, comma - start);
        long long n = 0;
        if (!ParseInt64(word, n))
          throw ECurvellaError::Plain("\"graph=" + *which + "\": no graph has that title; give a title, numbers from 1 or all.");
        if (n < 1 || n > static_cast<long long>(plot.GraphCount()))
          throw ECurvellaError::Plain("Graph " + word + " does not exist; the diagram has " +
                                      std::to_string(plot.GraphCount()) + " graph(s).");
        // Numbers count from 1, so graph=1 is GraphAt(0). A number given twice adds that graph
        // twice.
        graphs.push_back(plot.GraphAt(static_cast<size_t>(n - 1)));
        start = comma + 1;
      }
    }
  }
  std::vector<TLineSeries*> lines;
  for (TGraph* g : graphs) lines.push_back(&g->Series());
  return lines;
}

class TStyleConCmd : public TChartConCmd {
public:
  TStyleConCmd()
      : TChartConCmd(
            "style", "Set the line and markers of graphs",
            "STYLE [graph=N[,N...]|all|TITLE] [color=C] [width=W] [line=solid|dash|dot|dashdot|dashdotdot|none]\r\n"
            "      [marker=M] [size=S] [legend=yes|no]\r\n"
            "  Without graph= the selected graphs, else the current one (the graph just added).\r\n"
            "  C is #rrggbb, #rgb or a name: black, white, red, green, blue, yellow, cyan,\r\n"
            "  magenta, gray, silver, orange, purple, brown, navy, maroon, olive, teal, lime,\r\n"
            "  pink, dark-red, dark-green, dark-blue, dark-gray, light-gray. M is square, circle,\r\n"
            "  triangle, down-triangle, left-triangle, right-triangle, cross, x, star, diamond,\r\n"
            "  dot, hexagon or none; size= is the markers' size in pixels; legend=no leaves the\r\n"
            "  graph out of the legend.",
            "style graph=1 color=red width=2 line=solid marker=none") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    const TKeyValues kv(args, 1, {"graph", "color", "width", "line", "marker", "size", "legend"}, "style");
    TPlot& plot = PlotOf(console);
    const std::vector<TLineSeries*> lines = StyledLines(console, plot, kv.Text("graph"));
    // This covers no selected graphs when graph= is absent.
    if (lines.empty()) return console.Refuse(kMsgPlotEmpty);
    std::optional<TColor> color;
    if (auto c = kv.Text("color")) color = ColorArg(*c);
    const std::optional<int> width = kv.Has("width") ? std::optional(IntIn(kv, "width", 1, 100)) : std::nullopt;
    const std::optional<int> size = kv.Has("size") ? std::optional(IntIn(kv, "size", 1, 100)) : std::nullopt;
    std::optional<int> line, marker;
    if (auto l = kv.Text("line")) line = ChoiceOf("line", *l, {"solid", "dash", "dot", "dashdot", "dashdotdot", "none"});
    if (auto m = kv.Text("marker")) {
      marker = -1;
      for (int i = 0; i < static_cast<int>(std::size(kMarkerNames)); ++i)
        if (SameText(*m, kMarkerNames[i])) marker = i;
      // marker stays -1 only when no name matched.
      if (*marker < 0)
        throw ECurvellaError::Plain("\"marker=" + *m + "\": expected one of square, circle, triangle, down-triangle, "
                                    "left-triangle, right-triangle, cross, x, star, diamond, dot, hexagon, none.");
    }
    const std::optional<bool> legend = kv.Flag("legend");

    TChart& chart = plot.Chart();
    ChangeChart(console, chart, std::make_unique<TChartFormatCommand>(chart, lines), [&] {
      for (TLineSeries* s : lines) {
        TSeriesFormat& f = s->Format();
        // One colour sets both the series colour and its line pen.
        if (color) f.Color = f.LinePen.Color = *color;
        if (width) f.LinePen.Width = *width;
        if (line) {
          // none (index 5) hides the pen and keeps its old style. Indices 0 to 4 are cast straight
          // to TPenStyle.
          f.LinePen.Visible = *line != 5;
          if (*line != 5) f.LinePen.Style = static_cast<TPenStyle>(*line);
        }
        if (marker) {
          const TPointerStyle style = static_cast<TPointerStyle>(*marker);
          // psNothing hides the markers and keeps their previous shape.
          f.Pointer.Visible = style != TPointerStyle::psNothing;
          if (f.Pointer.Visible) f.Pointer.Style = style;
        }
        if (size) f.Pointer.HorizSize = f.Pointer.VertSize = *size;
        if (legend) f.ShowInLegend = *legend;
      }
    });
    // Lists that show line colours follow this event.
    for (TLineSeries* s : lines)
      if (s->Graph()) plot.Plots()->Notify(TPlotsEvent::peGraphTitleChanged, &plot, s->Graph());
    return TCmdResult::Done;
  }
};

// ---- font ---------------------------------------------------------------------------------

class TFontConCmd : public TChartConCmd {
public:
  TFontConCmd()
      : TChartConCmd("font", "Set the font of every text of the current diagram",
                     "FONT [family=NAME] [size=N]\r\n"
                     "  size= is the size of the axis labels in points; titles and the other texts keep\r\n"
                     "  their sizes in proportion to it.",
                     "font family=\"DejaVu Sans\" size=10") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    const TKeyValues kv(args, 1, {"family", "size"}, "font");
    if (!kv.Has("family") && !kv.Has("size")) return console.Refuse("family= or size= is expected.");
    const std::optional<std::string> family = kv.Text("family");
    if (family && family->empty()) return console.Refuse("family= needs a font name.");
    const std::optional<int> size = kv.Has("size") ? std::optional(IntIn(kv, "size", 1, kMaxFontSize)) : std::nullopt;
    TChart& chart = PlotOf(console).Chart();
    ChangeChart(console, chart, TChartFormatCommand::ForChart(chart, "TChart_UndoFont"), [&] {
      // The scale is taken from the left axis labels before the loop changes them; max(1, ...)
      // avoids dividing by zero. With labels at 8 and size=10 the scale is 1.25, so a 12-point
      // title becomes 15, clamped to 1..kMaxFontSize.
      const double scale = size ? static_cast<double>(*size) / std::max(1, chart.LeftAxis.LabelsFont.Size) : 1;
      for (TChartFont* f : {&chart.LeftAxis.LabelsFont, &chart.BottomAxis.LabelsFont, &chart.LeftAxis.Title.Font,
                            &chart.BottomAxis.Title.Font, &chart.Legend.Font, &chart.Legend.TitleFont,
                            &chart.Title.Font, &chart.SubTitle.Font, &chart.Foot.Font, &chart.SubFoot.Font}) {
        if (family) f->Name = *family;
        if (size) f->Size = std::clamp(static_cast<int>(std::lround(f->Size * scale)), 1, kMaxFontSize);
      }
    });
    return TCmdResult::Done;
  }
};

// ---- size, diagram ------------------------------------------------------------------------

class TSizeConCmd : public TChartConCmd {
public:
  TSizeConCmd()
      : TChartConCmd("size", "Set the size of the pictures exported from now on",
                     "SIZE WIDTH HEIGHT\r\n  In pixels, 1 to 9999 each; export's width= and height= still win.",
                     "size 1200 800") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    // Exactly two numbers must follow the keyword.
    if (args.size() != 3) return console.Refuse("WIDTH and HEIGHT are expected.");
    int sides[2];
    for (int i = 0; i < 2; ++i) {
      const long long v = ArgToInt(args[1 + i]);
      // Each side is checked in turn, and the message names the side that failed.
      if (v < 1 || v > kMaxImageSide)
        return console.Refuse(std::string(i ? "HEIGHT" : "WIDTH") + " must lie between 1 and " +
                              std::to_string(kMaxImageSide) + ".");
      sides[i] = static_cast<int>(v);
    }
    // The context may decline, for example where pictures have no size.
    if (!console.Context().SetPictureSize(sides[0], sides[1])) return console.Refuse("Pictures have no size here.");
    return TCmdResult::Done;
  }
};

class TDiagramConCmd : public TChartConCmd {
public:
  TDiagramConCmd()
      : TChartConCmd("diagram", "Make a diagram current, or add one",
                     "DIAGRAM N\r\n  Makes diagram N (from 1) current.\r\n"
                     "DIAGRAM NEW [TITLE]\r\n  Adds a diagram (with a default title when none is given) and makes "
                     "it current.",
                     "diagram new \"Phase\"") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("Diagram number or NEW expected.");
    TPlots& plots = console.Context().Project();
    if (SameText(args[1], "new")) {
      // A title of several words must arrive as one quoted word.
      if (args.size() > 3) return console.Refuse("One title is expected; put a title of several words in quotes.");
      // With no title the plot gets an empty string.
      console.Context().MakeCurrentPlot(plots.AddPlot(args.size() > 2 ? args[2] : std::string()));
      return TCmdResult::Done;
    }
    if (args.size() > 2) return console.Refuse("One diagram number is expected.");
    const long long n = ArgToInt(args[1]);
    // Numbers count from 1: diagram 1 is Items(0).
    if (n < 1 || n > static_cast<long long>(plots.Count()))
      return console.Refuse("Diagram " + args[1] + " does not exist; the project has " +
                            std::to_string(plots.Count()) + " diagram(s).");
    if (!console.Context().MakeCurrentPlot(plots.Items(static_cast<size_t>(n - 1))))
      return console.Refuse("The current diagram cannot be changed here.");
    return TCmdResult::Done;
  }
};

}  // namespace

bool ParseColorText(const std::string& text, TColor& color) {
  // A '#' with any length other than 4 or 7 falls through to the name lookup and fails there. In
  // the short form each digit is multiplied by 17: "#f80" gives 255, 136, 0, the same as
  // "#ff8800".
  if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 4)) {
    const size_t n = text.size() == 7 ? 2 : 1;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
      int v = 0;
      for (size_t k = 0; k < n; ++k) {
        const int d = HexDigit(text[1 + i * n + k]);
        if (d < 0) return false;
        v = v * 16 + d;
      }
      rgb[i] = n == 1 ? v * 17 : v;
    }
    color = RgbColor(rgb[0], rgb[1], rgb[2]);
    return true;
  }
  for (const TNamedColor& c : kColorNames)
    if (SameText(text, c.Name)) {
      color = c.Color;
      return true;
    }
  return false;
}

void RegisterChartCommands(TConsole& console) {
  // Each command is appended in this order, which is also the order ExecuteLine offers lines to
  // them.
  console.Register(std::make_unique<TTitleConCmd>());
  console.Register(std::make_unique<TCaptionConCmd>());
  console.Register(std::make_unique<TAxisConCmd>());
  console.Register(std::make_unique<TLegendConCmd>());
  console.Register(std::make_unique<TStyleConCmd>());
  console.Register(std::make_unique<TFontConCmd>());
  console.Register(std::make_unique<TSizeConCmd>());
  console.Register(std::make_unique<TDiagramConCmd>());
}

}  // namespace curvella

// Batch commands that import: a data file with the reader settings as options,
// a table file with its column pairs given on the command line in place of the
// open-table window, and a file read as clipboard text, as Paste reads the clipboard.
#include <memory>
#include <string>
#include <vector>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "core/base/error.h"
#include "core/base/texts.h"
#include "core/console/console.h"
#include "core/model/plot.h"
#include "core/readers/byte_source.h"
#include "core/readers/clipboard_reader.h"
#include "core/readers/column_expression.h"
#include "core/readers/rs_file_reader.h"
#include "core/readers/table_reader.h"

namespace curvella {

namespace {

// "1:2,0:3" -> the pairs; anything the model cannot hold is refused.
std::vector<TTableColumns> ParsePairs(const std::string& text) {
  // Splits on commas, each piece being X:Y. Example: "1:2,0:3" gives {1,2} and {0,3}. A trailing
  // comma yields an empty piece, which has no colon and throws.
  std::vector<TTableColumns> pairs;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // With no comma left, npos as the length takes the rest of the text.
    const std::string pair = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t colon = pair.find(':');
    if (colon == std::string::npos)
      throw ECurvellaError::Plain("Column pair \"" + pair + "\" is not X:Y.");
    const long long x = ArgToInt(pair.substr(0, colon));
    const long long y = ArgToInt(pair.substr(colon + 1));
    // X may be 0, the generated X; Y must name a real column from 1.
    if (x < 0 || x > kMaxTableColumn || y < 1 || y > kMaxTableColumn)
      throw ECurvellaError::Plain("Column pair \"" + pair + "\": X must be 0 to 255 (0 generates X), Y 1 to 255.");
    pairs.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
    if (comma == std::string::npos) return pairs;
    start = comma + 1;
  }
}

// The answer to the table reader's Configure for the length of one command.
class TConfigureTableScope {
public:
  // Moves the settings' current ConfigureTable answer aside and installs this one; the destructor
  // moves the saved answer back, also when the command throws. Copying is deleted so the saved
  // answer is restored exactly once.
  TConfigureTableScope(TReaderSettings& settings, TReaderSettings::TConfigureTable answer)
      : m_settings(settings), m_saved(std::move(settings.ConfigureTable)) {
    m_settings.ConfigureTable = std::move(answer);
  }
  ~TConfigureTableScope() { m_settings.ConfigureTable = std::move(m_saved); }
  TConfigureTableScope(const TConfigureTableScope&) = delete;
  TConfigureTableScope& operator=(const TConfigureTableScope&) = delete;

private:
  TReaderSettings& m_settings;
  TReaderSettings::TConfigureTable m_saved;
};

// The reader settings that a command's options replace, for the length of the command.
class TReaderOptionsScope {
public:
  // Copies the three settings that add's options may change; the destructor writes them back, so
  // the options affect only this one file, even when the command refuses or throws halfway.
  explicit TReaderOptionsScope(TReaderSettings& settings)
      : m_settings(settings),
        m_separators(settings.ValueSeparators),
        m_decimal(settings.DecimalSeparator),
        m_skip(settings.SkipFirstLines) {}
  ~TReaderOptionsScope() {
    m_settings.ValueSeparators = m_separators;
    m_settings.DecimalSeparator = m_decimal;
    m_settings.SkipFirstLines = m_skip;
  }
  TReaderOptionsScope(const TReaderOptionsScope&) = delete;
  TReaderOptionsScope& operator=(const TReaderOptionsScope&) = delete;

private:
  TReaderSettings& m_settings;
  std::string m_separators;
  int m_decimal, m_skip;
};

// ---------------------------------------------------------------- add

// The console's add with the reader settings as options; it keeps add's place and description.
class TAddCmd : public TBatchCmd {
public:
  explicit TAddCmd(TCliContext& cli)
      : TBatchCmd(cli, "add", "Add graph from file",
                  "ADD FILE [sep=C] [dec=point|comma|auto] [skip=N]\r\n"
                  "  Adds a graph from FILE, read by the reader of its extension (delimited text for\r\n"
                  "  any name but the analyser traces .tr1 to .tr4). The options replace the reader\r\n"
                  "  settings of the settings file for this file: sep= the extra value separators (tab\r\n"
                  "  and blank always separate; write sep=\";\" for a semicolon), dec= the decimal\r\n"
                  "  separator (auto tries \".\" and switches to \",\" when a number needs it), skip= the\r\n"
                  "  number of leading non-empty lines to ignore.") {}

  // Checks the arguments, swaps in the options for this file inside a TReaderOptionsScope, then
  // adds the graph to the current diagram.
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("File name not specified.");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");
    const std::string& file = args[1];
    const TKeyValues kv(args, 2, {"sep", "dec", "skip"}, "add");
    // Any word after the file name is an option; they are refused when the reader picked for the
    // file is the analyser-trace reader.
    if (args.size() > 2 && m_cli.Readers().ReaderForFile(file) == ReaderClassOf<TRSFileReader>())
      return console.Refuse("sep=, dec= and skip= apply to text data files; " + file + " is an analyser trace.");

    TReaderSettings& settings = m_cli.ReaderSettings();
    // Created before any setting changes, so an early refusal at dec= still restores sep=.
    TReaderOptionsScope scope(settings);
    if (auto sep = kv.Text("sep")) settings.ValueSeparators = *sep;
    if (auto dec = kv.Text("dec")) {
      // The words are compared without case; "." and "," must match exactly.
      if (SameText(*dec, "auto")) settings.DecimalSeparator = TReaderSettings::kDecAutodetect;
      else if (SameText(*dec, "point") || *dec == ".") settings.DecimalSeparator = TReaderSettings::kDecPoint;
      else if (SameText(*dec, "comma") || *dec == ",") settings.DecimalSeparator = TReaderSettings::kDecComma;
      else return console.Refuse("\"dec=" + *dec + "\": expected point, comma or auto.");
    }
    if (kv.Has("skip")) {
      // Has("skip") is true here, so Int's result is dereferenced; the range keeps the value
      // within int.
      const long long skip = *kv.Int("skip");
      if (skip < 0 || skip > 0x7fffffff) return console.Refuse("skip= must be 0 or more.");
      settings.SkipFirstLines = static_cast<int>(skip);
    }
    // Read errors are reported through the project's prompts, as for the console's add.
    const std::vector<std::string> names{file};
    // No reader class is given, unlike table and paste; the file name is handed over as the name
    // list.
    plot->AddGraph(std::make_unique<TGraphAppendParams>(nullptr, file), &names);
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- table

class TTableCmd : public TBatchCmd {
public:
  explicit TTableCmd(TCliContext& cli)
      : TBatchCmd(cli, "table", "Add graphs from columns of a table file",
                  "TABLE FILE X:Y,... [skip=N] [sep=C] [dec=.|,]\r\n"
                  "TABLE FILE x=COLUMN y=COLUMN [skip=N] [sep=C] [dec=.|,]\r\n"
                  "  One graph per X:Y pair of 1-based columns (X 0 generates X from the one-column\r\n"
                  "  settings); its title is the file name and the columns, e.g. \"data [1;3]\", or\r\n"
                  "  the header's names, \"data [time;flow]\". x= and y= take a column by its\r\n"
                  "  number or by its name in the header: table data.csv x=time y=\"flow rate\";\r\n"
                  "  or they compute a value from the line's columns, $N standing for column N:\r\n"
                  "  table data.csv x=1 y='$3*1e3' (a formula's functions and operators; a line\r\n"
                  "  where a column is missing or the result is no number gives no point).\r\n"
                  "  Without sep= a comma or semicolon table is recognised by its first lines, and\r\n"
                  "  its header is skipped. skip= ignores the first N non-empty lines, sep= gives\r\n"
                  "  extra value separators (tab and blank always separate; write sep=\";\" for a\r\n"
                  "  semicolon; with a separator other than blanks an empty field is a missing\r\n"
                  "  value), dec= the decimal separator (default \".\", or \",\" in a semicolon table\r\n"
                  "  of decimal commas). Missing or unreadable values leave points out.\r\n"
                  "\r\nExample:\r\n  table data.csv x=time y='$3*1e3'") {}

  // Two forms, told apart by the third word: "table d.csv 1:2,0:3 skip=1" or "table d.csv x=time
  // y=flow". The column choice is made inside a Configure answer that runs while the file is read.
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("File name not specified.");
    if (args.size() < 3) return console.Refuse("Column pairs X:Y,... expected.");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");
    const std::string& file = args[1];
    // Pairs "1:2,0:3", or columns by name or number with x= and y=.
    const bool byName = args[2].find('=') != std::string::npos;
    std::vector<TTableColumns> pairs;
    if (!byName) pairs = ParsePairs(args[2]);
    // In the x=/y= form the key-value words start at the third word, since x= and y= are among
    // them.
    const TKeyValues kv(args, byName ? 2 : 3, {"x", "y", "skip", "sep", "dec"}, "table");
    if (byName && !kv.Has("y")) return console.Refuse("y= expected: the column of Y, by number or name.");
    if (!byName && (kv.Has("x") || kv.Has("y"))) return console.Refuse("Give either X:Y pairs or x= and y=.");
    // Checked before any reading; the same value seeds the Configure answer's options.
    const long long skip = kv.Int("skip").value_or(0);
    if (skip < 0 || skip > 0x7fffffff) return console.Refuse("skip= must be 0 or more.");
    // x= or y= with "$N" in it is computed from the line's columns; compiled
    // here, so that a wrong expression fails before the file is read.
    auto expression = [&](const char* key) -> std::shared_ptr<TColumnExpression> {
      const auto text = kv.Text(key);
      if (!text || !IsColumnExpression(*text)) return nullptr;
      return std::make_shared<TColumnExpression>(*text);
    };
    const std::shared_ptr<TColumnExpression> xExpression = expression("x"), yExpression = expression("y");

    std::string refusal;
    // Runs during AddGraphFromFile below, so refusal is captured by reference and checked after
    // the read. Returning false declines the read; returning true means the options are set and
    // graphs are queued.
    TConfigureTableScope answer(m_cli.ReaderSettings(), [&](TTableDataReader& reader, TTableGraphs& graphs) {
      // Start from the command's words: skip 0, no extra separators and a decimal point unless
      // given.
      TTableOptions options;
      options.SkipFirstLines = static_cast<int>(skip);
      options.ValueSeparators = kv.Text("sep").value_or("");
      options.DecimalSeparator = kv.Choice("dec", {".", ","}).value_or(TTableOptions::kDecPoint);
      // The first lines tell a comma or semicolon table, its header and the columns' names.
      const TDelimitedLayout layout = reader.LookAtLayout(static_cast<size_t>(skip), options.ValueSeparators);
      // The detected separator is used only without sep=; assign(1, c) makes a one-character
      // string of it.
      if (!kv.Has("sep") && layout.Separator) options.ValueSeparators.assign(1, layout.Separator);
      if (!kv.Has("dec") && layout.DecimalComma) options.DecimalSeparator = TTableOptions::kDecComma;
      // An explicit skip= wins over the detected header lines.
      if (!kv.Has("skip")) options.SkipFirstLines = static_cast<int>(layout.HeaderLines);
      if (byName) {
        // X is 0, a generated X, when x= is missing or is an expression; TableColumnOf takes a
        // number or a header name and gives a negative value when it finds neither.
        const int x = kv.Has("x") && !xExpression ? TableColumnOf(*kv.Text("x"), layout.Names) : 0;
        // With a Y expression, column 1 is only a placeholder.
        const int y = yExpression ? 1 : TableColumnOf(*kv.Text("y"), layout.Names);
        for (const auto& [key, column] : {std::pair{"x", x}, std::pair{"y", y}})
          if (column < 0 || (std::string(key) == "y" && column == 0)) {
            std::string known;
            for (const std::string& n : layout.Names) known += (known.empty() ? "" : ", ") + ("\"" + n + "\"");
            refusal = "No column \"" + *kv.Text(key) + "\" in " + file + "." +
                      (known.empty() ? " It has no header line." : " Its columns: " + known + ".");
            return false;
          }
        if (xExpression || yExpression) {
          // Titled with the expressions as given: "data [time;$3*1e3]".
          auto part = [&](int column, const std::shared_ptr<TColumnExpression>& e) {
            if (e) return e->Text();
            return static_cast<size_t>(column) <= layout.Names.size() && column > 0 ? layout.Names[column - 1]
                                                                                     : std::to_string(column);
          };
          // The file part of the title comes from TableGraphTitle for columns 0 and 0, less its
          // last four characters.
          const std::string numbered = TableGraphTitle(file, 0, 0);
          // A generated X without an expression leaves out the X part, e.g. "data [$3*1e3]".
          const std::string title = numbered.substr(0, numbered.size() - 4) + " [" +
                                    (x == 0 && !xExpression ? std::string() : part(x, xExpression) + ";") +
                                    part(y, yExpression) + "]";
          // One graph carries both expressions; the reader evaluates them per line.
          TTableGraph& g = graphs.emplace_back(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), title);
          g.XExpression = xExpression;
          g.YExpression = yExpression;
          // The options must be set before returning true, as on the pair path.
          reader.SetOptions(options);
          return true;
        }
        // Columns named without expressions become a single pair and follow the pair path.
        pairs = {{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}};
      }
      reader.SetOptions(options);
      // One graph per pair, titled from the file and the columns, or the header's names when they
      // exist.
      for (const TTableColumns& c : pairs) graphs.emplace_back(c.X, c.Y, TableGraphTitle(file, c.X, c.Y, layout.Names));
      return true;
    });
    // Read errors and pairs with too few points are reported by the diagram, one by one.
    plot->AddGraphFromFile(std::make_unique<TGraphAppendParams>(ReaderClassOf<TTableFileReader>(), file), file);
    // Checked only after the read attempt, because the answer can refuse only while it runs.
    if (!refusal.empty()) return console.Refuse(refusal);
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- paste

class TPasteCmd : public TBatchCmd {
public:
  explicit TPasteCmd(TCliContext& cli)
      : TBatchCmd(cli, "paste", "Add graphs from a file read as clipboard text",
                  "PASTE FILE\r\n"
                  "  Reads FILE as Paste reads the clipboard: values as delimited text, one graph per\r\n"
                  "  \"[DATA]\" section, each with the line format of the \"[PROPERTIES]\" section\r\n"
                  "  before it. The graphs' source is \"Clipboard\".") {}

  // Reads the whole file into memory and hands it to the clipboard reader as if it were clipboard
  // text; an empty file is refused with the clipboard's message.
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("File name not specified.");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");
    std::string text;
    {
      // The block ends the source's lifetime before the text is parsed.
      TFileSource source(args[1]);
      text.resize(static_cast<size_t>(source.Size()));
      // The string is shrunk to what Read returned, so a short read leaves no trailing zero bytes.
      text.resize(source.Read(text.data(), text.size()));
    }
    if (text.empty()) return console.Refuse(Txt("Clipbrd_NoTrueData"));
    // "Clipboard" becomes the graphs' source; no name list is passed.
    auto params = std::make_unique<TGraphAppendParams>(ReaderClassOf<TClipbrdDataReader>(), "Clipboard");
    params->Text = std::move(text);
    plot->AddGraph(std::move(params), nullptr);
    return TCmdResult::Done;
  }
};

}  // namespace

void RegisterImportBatchCommands(TConsole& console, TCliContext& cli) {
  // Replace, not Register, since the console already has an add command.
  console.Replace(std::make_unique<TAddCmd>(cli));
  console.Register(std::make_unique<TTableCmd>(cli));
  console.Register(std::make_unique<TPasteCmd>(cli));
}

}  // namespace curvella

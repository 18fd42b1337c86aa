/*
 * Tests the table-opening window from both ends. Each fixture writes a table into a temporary
 * folder, builds a TTableFileReader for it, and opens the window on the reader's preview and the
 * remembered settings. Some tests press the window's buttons directly. Others run the modal
 * TwndOpenTable::Execute and answer it from a timer, then let the reader read the table with the
 * pairs the window gave. TLanguage is a process-wide instance, so the test that switches it to
 * Russian switches it back before asserting.
 */
#include "ui/dialogs/open_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "core/base/error.h"
#include "core/base/language.h"
#include "core/base/progress.h"
#include "core/model/user_prompts.h"
#include "core/readers/byte_source.h"
#include "core/settings/prop_saver.h"
#include "core/settings/save_states.h"
#include "support/temp_dir.h"
#include "ui/dialogs/open_table_line.h"

using namespace curvella;
using namespace curvella::ui;

namespace {

// Records every question and text prompt and gives back the preset Yes and Input; shown errors are
// ignored.
struct TAnswers : IUserPrompts {
  bool Yes = true;
  std::optional<std::string> Input;
  std::vector<std::string> Questions, Prompts;
  bool AskYesNo(const std::string& text) override {
    Questions.push_back(text);
    return Yes;
  }
  void ShowError(const std::string&) override {}
  std::optional<std::string> InputText(const std::string& prompt, const std::string&) override {
    Prompts.push_back(prompt);
    return Input;
  }
};

// A table with a header line, a short line (no column 3) and a line whose
// second value is no number.
const char* kTable =
    "time a b\n"
    "0 1 2\n"
    "1 3\n"
    "2 x 6\n"
    "3 7 8\n";

// The file is written and params.FileName set in the constructor body before the reader is made,
// because the reader is built from params.
struct TTableFixture {
  curvella::test::TTempDir dir;
  std::string file;
  TGraphAppendParams params{nullptr, ""};
  std::unique_ptr<TTableFileReader> reader;
  TAnswers answers;
  TOpenTableSettings settings;

  explicit TTableFixture(const std::string& text = kTable, const std::string& name = "data.txt") {
    dir.Write(name, text);
    file = (dir.Path() / name).string();
    params.FileName = file;
    reader = std::make_unique<TTableFileReader>(params);
  }
  // The preview is taken with settings.Options as they are at this call, so tests change settings
  // before calling Window.
  std::unique_ptr<TwndOpenTable> Window() {
    return std::make_unique<TwndOpenTable>(*reader, settings, reader->Preview(settings.Options), answers, nullptr);
  }
};

QStringList Titles(const TwndOpenTable& w) {
  QStringList t;
  for (const TfrmOpenTableLine* line : w.Lines()) t << line->TitleEdit()->text();
  return t;
}

// Presses OK (or Cancel) of the next modal window as soon as it is up.
void AnswerNextWindow(bool ok, std::function<void(TwndOpenTable&)> act = {}) {
  // Execute blocks in its own modal loop, so the answer must be armed before the call. The timer
  // has no parent and polls every 10 ms. It deletes itself only after it has found the window.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, ok, act] {
    auto* w = qobject_cast<TwndOpenTable*>(QApplication::activeModalWidget());
    if (!w) return;
    timer->stop();
    timer->deleteLater();
    if (act) act(*w);
    if (ok) w->OkButton()->click();
    else w->reject();
  });
  timer->start(10);
}

}  // namespace

// Each pair is {X, Y} with columns counted from 1; X 0 generates X. The file stem and the columns
// make the title, as in "data [3]" for {0, 3}.
TEST(OpenTableWindow, RemembersPairsBuildsTitlesAndReadsEachPairFromItsColumns) {
  TTableFixture f;
  f.settings.Columns = {{1, 2}, {0, 3}, {1, 3}};
  auto w = f.Window();
  EXPECT_EQ(w->windowTitle().toStdString(), f.file);
  EXPECT_EQ(Titles(*w), (QStringList{"data [1;2]", "data [3]", "data [1;3]"}));
  // F1 opens the page, as Help does.
  const auto shortcuts = w->findChildren<QShortcut*>();
  EXPECT_TRUE(std::any_of(shortcuts.begin(), shortcuts.end(),
                          [](QShortcut* s) { return s->key() == QKeySequence(Qt::Key_F1); }));
  // Preview: every line, split at the blanks; the widest line gives the columns.
  EXPECT_EQ(w->TableGrid()->rowCount(), 5);
  EXPECT_EQ(w->TableGrid()->columnCount(), 3);
  EXPECT_EQ(w->TableGrid()->horizontalHeaderItem(2)->text(), "3");
  EXPECT_EQ(w->TableGrid()->item(2, 1)->text(), "3");
  EXPECT_EQ(w->TableGrid()->item(2, 2), nullptr);
  EXPECT_EQ(w->TextGrid()->item(3, 0)->text(), "2 x 6");
  EXPECT_EQ(w->TextGrid()->verticalHeaderItem(0)->text(), "1");

  // Columns regenerate the title until the user types one.
  TfrmOpenTableLine* first = w->Lines()[0];
  first->YBox()->setValue(3);
  EXPECT_EQ(first->TitleEdit()->text(), "data [1;3]");
  // Typing into the title marks it as the user's, so the later column change keeps "data [1;3]!".
  QTest::keyClicks(first->TitleEdit(), "!");
  first->YBox()->setValue(2);
  EXPECT_EQ(first->TitleEdit()->text(), "data [1;3]!");
  // The title button asks through the text entry.
  f.answers.Input = "speed";
  w->Lines()[2]->TitleButton()->click();
  EXPECT_EQ(f.answers.Prompts, std::vector<std::string>{"Enter new graph title"});
  EXPECT_EQ(w->Lines()[2]->TitleEdit()->text(), "speed");
  // This pair becomes X 2, Y 3 for the read below; the entered title stays.
  w->Lines()[2]->XBox()->setValue(2);
  EXPECT_EQ(w->Lines()[2]->TitleEdit()->text(), "speed");

  TTableGraphs graphs = w->Graphs();
  ASSERT_EQ(graphs.size(), 3u);
  EXPECT_EQ(graphs[1].XColumn, 0);
  EXPECT_EQ(graphs[1].YColumn, 3);
  EXPECT_EQ(graphs[0].Title, "data [1;3]!");

  // The pairs read as the window says: X 0 generates X for every line read,
  // a missing or bad value leaves out only that pair's point.
  f.reader->SetOptions(w->Options());
  f.reader->Graphs() = w->Graphs();
  f.reader->ReadTable();
  const auto& g = f.reader->Graphs();
  // Pair 0 is X 1, Y 2. The header is no number, and "2 x 6" fails on "x", which leaves 0/1, 1/3
  // and 3/7.
  EXPECT_EQ(g[0].ValuesX, (TValueArray{0, 1, 3})) << "the header and the bad value give nothing";
  EXPECT_EQ(g[0].ValuesY, (TValueArray{1, 3, 7}));
  EXPECT_EQ(g[1].ValuesX, (TValueArray{2, 4, 5})) << "generated X moves on at every line read";
  EXPECT_EQ(g[1].ValuesY, (TValueArray{2, 6, 8}));
  EXPECT_EQ(g[2].ValuesX, (TValueArray{1, 7})) << "the short line has no column 3";
  EXPECT_EQ(g[2].ValuesY, (TValueArray{2, 8}));
}

TEST(OpenTableWindow, TheSeparatorsFieldKeepsRoomWithRussianLabels) {
  TLanguage::Instance().LoadFile(std::filesystem::path(CURVELLA_SOURCE_DIR) / "langs" / "ru.lng");
  TTableFixture f;
  auto w = f.Window();
  w->show();
  QApplication::processEvents();
  // The first direct QLineEdit child of the window is measured. Its width is read before the
  // window is destroyed and English is restored, so a failing assertion cannot leave Russian
  // loaded for later tests.
  QLineEdit* field = w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  const int width = field ? field->width() : 0, room = field ? field->fontMetrics().horizontalAdvance("MMMM") : 0;
  w.reset();
  TLanguage::Instance().ResetToEnglish();
  ASSERT_NE(field, nullptr);
  EXPECT_GE(width, room) << "four characters show";
}

// With no remembered pairs the window starts with X 1, Y 2, and Add gives a new line the same
// pair.
TEST(OpenTableWindow, LinesAreAddedAndDeletedOnlyWhenConfirmed) {
  TTableFixture f;
  auto w = f.Window();
  ASSERT_EQ(w->Lines().size(), 1u) << "nothing remembered: one line X 1, Y 2";
  EXPECT_EQ(Titles(*w), QStringList{"data [1;2]"});
  w->AddButton()->click();
  ASSERT_EQ(w->Lines().size(), 2u);
  EXPECT_EQ(w->Lines()[1]->XBox()->value(), 1);
  EXPECT_EQ(w->Lines()[1]->YBox()->value(), 2);
  f.answers.Yes = false;
  w->Lines()[0]->DeleteButton()->click();
  EXPECT_EQ(w->Lines().size(), 2u);
  // Answering No keeps both lines; the question lists the titles to be removed.
  EXPECT_EQ(f.answers.Questions.back(), "Removing graphs:\r\n\r\ndata [1;2]\r\n\r\nConfirm?");
  f.answers.Yes = true;
  w->Lines()[0]->DeleteButton()->click();
  EXPECT_TRUE(w->OkButton()->isEnabled());
  w->Lines()[0]->DeleteButton()->click();
  EXPECT_TRUE(w->Lines().empty());
  // OK is enabled only while at least one line exists.
  EXPECT_FALSE(w->OkButton()->isEnabled());
  w->AddButton()->click();
  EXPECT_TRUE(w->OkButton()->isEnabled());
}

TEST(OpenTableWindow, SplittingChangesRebuildThePreview) {
  // The notes line "# two lines of notes" splits at its blanks into five words, hence five
  // columns.
  TTableFixture f("# two lines of notes\n\n1;2;3\n4;5;6\n");
  auto w = f.Window();
  EXPECT_EQ(w->TableGrid()->columnCount(), 5) << "the first line splits at its blanks";
  w->SkipBox()->setValue(2);
  EXPECT_EQ(w->TableGrid()->rowCount(), 2);
  EXPECT_EQ(w->TableGrid()->verticalHeaderItem(0)->text(), "3") << "the skipped empty line counts here";
  EXPECT_EQ(w->TableGrid()->columnCount(), 1);
  QTest::keyClicks(w->SeparatorsEdit(), ";");
  // Without ";" as a separator, "1;2;3" stays one column; adding it gives three.
  EXPECT_EQ(w->TableGrid()->columnCount(), 3);
  EXPECT_EQ(w->TableGrid()->item(1, 2)->text(), "6");
  w->DecimalBox()->setCurrentIndex(1);
  EXPECT_EQ(w->Options().DecimalSeparator, TTableOptions::kDecComma);
  EXPECT_EQ(w->Options().ValueSeparators, ";");
  EXPECT_EQ(w->Options().SkipFirstLines, 2);
}

// In the window the first pair becomes X 0, Y 2, and pair {1, 3} is added. Skipping 1 line turns
// the first line into the header.
TEST(OpenTableWindow, OkGivesTheReaderItsGraphsAndRemembersThemForTheRun) {
  TTableFixture f;
  TSaveStateProcedures states;
  TTableGraphs graphs;
  AnswerNextWindow(true, [](TwndOpenTable& w) {
    w.Lines()[0]->XBox()->setValue(0);
    w.AddLine(1, 3);
    w.SkipBox()->setValue(1);
  });
  ASSERT_TRUE(TwndOpenTable::Execute(nullptr, *f.reader, graphs, f.settings, states, f.answers));
  ASSERT_EQ(graphs.size(), 2u);
  // X is generated, so only Y column 2 is named, by the header word "a".
  EXPECT_EQ(graphs[0].Title, "data [a]") << "the header names the columns";
  EXPECT_EQ(f.reader->Options().SkipFirstLines, 1);
  EXPECT_EQ(f.settings.Columns, (std::vector<TTableColumns>{{0, 2}, {1, 3}}));
  TPropSaver saver = TPropSaver::CreateEmpty();
  states.RunAll(saver);
  // Each number of each pair is written followed by ";": {0,2},{1,3} gives "0;2;1;3;".
  EXPECT_EQ(saver.ReadString(TOpenTableSettings::kSection, "Columns", ""), "0;2;1;3;");

  // Cancel: nothing is given, nothing remembered.
  TTableGraphs none;
  // On Cancel the window still opens with the pairs from the last OK; the added pair is dropped.
  AnswerNextWindow(false, [](TwndOpenTable& w) {
    EXPECT_EQ(w.Lines().size(), 2u) << "the pairs of the last OK";
    w.AddLine(2, 3);
  });
  EXPECT_FALSE(TwndOpenTable::Execute(nullptr, *f.reader, none, f.settings, states, f.answers));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(f.settings.Columns.size(), 2u);
}

// A table's own first lines decide how it splits, whatever the last table was;
// the header's names stand beside the column numbers and in the titles.
TEST(OpenTableWindow, ATableSplitsByItsOwnLinesAndShowsItsColumnNames) {
  // The remembered options say ";", skip 2 and a decimal comma. The CSV's own first lines give
  // ",", skip 1 and decimal index 0 instead.
  TTableFixture f("\"time\",\"flow rate\"\n0,1.5\n1,\n2,2.5\n", "flow.csv");
  f.settings.Options.ValueSeparators = ";";
  f.settings.Options.SkipFirstLines = 2;
  f.settings.Options.DecimalSeparator = TTableOptions::kDecComma;
  f.settings.Columns = {{1, 2}};
  TSaveStateProcedures states;
  TTableGraphs graphs;
  AnswerNextWindow(true, [](TwndOpenTable& w) {
    EXPECT_EQ(w.SeparatorsEdit()->text(), ",");
    EXPECT_EQ(w.SkipBox()->value(), 1);
    EXPECT_EQ(w.DecimalBox()->currentIndex(), 0);
    // The header cell shows the column number and then the name without its quotes.
    EXPECT_EQ(w.TableGrid()->horizontalHeaderItem(1)->text(), "2 flow rate");
    // Line "1," yields an empty item, not a missing one.
    EXPECT_EQ(w.TableGrid()->item(1, 1)->text(), "") << "an empty field keeps its place";
    EXPECT_EQ(w.Lines()[0]->YBox()->text(), "2 flow rate");
    EXPECT_EQ(w.Lines()[0]->TitleEdit()->text(), "flow [time;flow rate]");
  });
  ASSERT_TRUE(TwndOpenTable::Execute(nullptr, *f.reader, graphs, f.settings, states, f.answers));
  ASSERT_EQ(graphs.size(), 1u);
  f.reader->Graphs() = std::move(graphs);
  f.reader->ReadTable();
  // The line "1," lacks a Y value, so only 0/1.5 and 2/2.5 are read.
  EXPECT_EQ(f.reader->Graphs()[0].ValuesX, (TValueArray{0, 2}));
  EXPECT_EQ(f.reader->Graphs()[0].ValuesY, (TValueArray{1.5, 2.5}));
}

// The preview is read from inside the window's events: a cancelled progress
// must not be thrown there, and binary input stops before any window opens.
TEST(OpenTableWindow, PreviewReportsNoProgressAndBinaryInputFailsBeforeTheWindow) {
  // A progress whose every Step throws ECancelled: the preview must still fill the grid with it,
  // while a real read must throw.
  struct TCancelled : IProgress {
    void Start(const std::string&, std::uint64_t) override {}
    void Step(std::uint64_t) override { throw ECancelled(); }
  } progress;
  TTableFixture f;
  f.reader->SetSource(std::make_unique<TProgressSource>(std::make_unique<TFileSource>(f.file), progress, "reading"));
  auto w = f.Window();
  w->SkipBox()->setValue(1);
  EXPECT_EQ(w->TableGrid()->rowCount(), 4);
  f.reader->Graphs().emplace_back(1, 2, "");
  EXPECT_THROW(f.reader->ReadTable(), ECancelled) << "the read itself still reports";

  // Control bytes in the second line make the input binary. No timer is armed here, so Execute
  // must throw before any modal window opens.
  TTableFixture binary(std::string("1 2\n\x01\x02\x03 4\n", 10));
  TTableGraphs graphs;
  TSaveStateProcedures states;
  EXPECT_THROW(TwndOpenTable::Execute(nullptr, *binary.reader, graphs, binary.settings, states, binary.answers),
               ECurvellaError);
}

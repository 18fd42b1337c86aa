/*
 * Tests the undo history TKavHistory: a capped list with a position, a redo tail that a new
 * command drops, groups collected between BeginGroup and EndGroup, the order in which owned
 * commands are destroyed, and the events each step raises. TCounting writes "u" or "r" plus its
 * title into a shared log on each Undo and Redo, so a test reads the order of calls from the log.
 * It can also throw from Undo. Cmd wraps it as the owning pointer that Append takes.
 */
#include "core/undo/history.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace curvella;

namespace {
// Counts its own undos and redos; optionally fails on undo.
class TCounting : public TKavUndoCommand {
public:
  // log may be null, and then nothing is recorded; fail makes Undo throw instead of logging.
  TCounting(std::string title, std::vector<std::string>* log = nullptr, bool fail = false)
      : TKavUndoCommand(std::move(title)), m_log(log), m_fail(fail) {}
  void Undo() override {
    // Throws before the log is touched, so a failed undo leaves no "u" entry.
    if (m_fail) throw std::runtime_error("undo failed");
    if (m_log) m_log->push_back("u" + Title());
  }
  void Redo() override {
    if (m_log) m_log->push_back("r" + Title());
  }

private:
  std::vector<std::string>* m_log;
  bool m_fail;
};

std::unique_ptr<TKavUndoCommand> Cmd(const std::string& t, std::vector<std::string>* log = nullptr) {
  return std::make_unique<TCounting>(t, log);
}
}  // namespace

// After a hundred appends only 99 are kept and the oldest, "0", is dropped. The position is the
// last index, 98, and exactly 99 undos run before nothing is left.
TEST(KavHistory, HundredAppendsKeepNinetyNine) {
  TKavHistory h;
  for (int i = 0; i < 100; ++i) h.Append(Cmd(std::to_string(i)));
  EXPECT_EQ(h.Count(), 99u);
  EXPECT_EQ(h.Position(), 98);
  EXPECT_EQ(h.At(0)->Title(), "1") << "the oldest went";
  int undos = 0;
  // UndoCommand is null once nothing is left to undo, which ends the loop.
  while (h.UndoCommand()) {
    h.Undo();
    ++undos;
  }
  EXPECT_EQ(undos, 99);
}

TEST(KavHistory, StepsAreReleasedNewestFirst) {
  // A later step may hold a graph of a diagram that an earlier step owns.
  struct TLogged : TKavUndoCommand {
    // Refers to the caller's vector, so each destructor records its title there and the vector
    // shows the order of release.
    std::vector<std::string>& log;
    TLogged(std::string t, std::vector<std::string>& l) : TKavUndoCommand(std::move(t)), log(l) {}
    ~TLogged() override { log.push_back(Title()); }
  };
  std::vector<std::string> released;
  TKavHistory h;
  h.Append(std::make_unique<TLogged>("a", released));
  h.BeginGroup("g");
  h.Append(std::make_unique<TLogged>("g1", released));
  h.Append(std::make_unique<TLogged>("g2", released));
  h.EndGroup();
  h.Append(std::make_unique<TLogged>("c", released));
  h.Clear();
  // Clear releases newest first: "c", then the group's members in reverse ("g2", "g1"), then "a".
  EXPECT_EQ(released, (std::vector<std::string>{"c", "g2", "g1", "a"}));

  released.clear();
  // Undoing c and b and then appending d discards the redo tail, again newest first ("c" before
  // "b"). "a" stays in the list.
  for (const char* t : {"a", "b", "c"}) h.Append(std::make_unique<TLogged>(t, released));
  h.Undo();
  h.Undo();
  h.Append(std::make_unique<TLogged>("d", released));
  EXPECT_EQ(released, (std::vector<std::string>{"c", "b"}));
}

// With a, b and c appended and two undos, the position is at a and b is next to redo. Appending d
// drops b and c, leaving a and d.
TEST(KavHistory, NewCommandDiscardsRedoTail) {
  TKavHistory h;
  for (const char* t : {"a", "b", "c"}) h.Append(Cmd(t));
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.RedoCommand()->Title(), "b");
  h.Append(Cmd("d"));
  EXPECT_EQ(h.Count(), 2u);
  EXPECT_EQ(h.RedoCommand(), nullptr);
  EXPECT_EQ(h.UndoCommand()->Title(), "d");
}

TEST(KavHistory, EventsOnlyWhenSomethingHappens) {
  TKavHistory h;
  std::vector<std::string> events;
  // Each OnChanged call is logged as "c:" plus the undo title, "/" and the redo title, with "-"
  // for null.
  h.OnChanged = [&](TKavHistory&, TKavUndoCommand* u, TKavUndoCommand* r) {
    events.push_back("c:" + (u ? u->Title() : "-") + "/" + (r ? r->Title() : "-"));
  };
  h.OnUndone = [&](TKavHistory&, TKavUndoCommand& c) { events.push_back("u:" + c.Title()); };
  h.OnRedone = [&](TKavHistory&, TKavUndoCommand& c) { events.push_back("r:" + c.Title()); };
  h.Undo();
  h.Redo();
  EXPECT_TRUE(events.empty()) << "nothing to undo or redo raises nothing";
  h.Append(Cmd("a"));
  h.Undo();
  h.Redo();
  h.Clear();
  // Trace: Append gives c:a/-; Undo gives u:a and then c:-/a; Redo gives r:a and then c:a/-; Clear
  // gives c:-/-. OnUndone and OnRedone come before OnChanged.
  EXPECT_EQ(events, (std::vector<std::string>{"c:a/-", "u:a", "c:-/a", "r:a", "c:a/-", "c:-/-"}));
}

TEST(KavHistory, StateChangesWithEveryStepButNotWithClearOrAnOpenGroup) {
  TKavHistory h;
  int changes = 0;
  h.OnStateChanged = [&](TKavHistory&) { ++changes; };
  h.Append(Cmd("a"));
  h.Undo();
  h.Redo();
  // One state change each for the append, the undo and the redo.
  EXPECT_EQ(changes, 3);
  h.BeginGroup("g");
  h.Append(Cmd("b"));
  h.Append(Cmd("c"));
  EXPECT_EQ(changes, 3) << "the group is one step, announced when it closes";
  h.EndGroup();
  EXPECT_EQ(changes, 4);
  h.Clear();
  h.Enabled = false;
  h.Append(Cmd("d"));
  // Neither Clear nor an Append while Enabled is false raises OnStateChanged, so the count stays
  // 4.
  EXPECT_EQ(changes, 4);
}

TEST(KavHistory, FailingUndoKeepsPositionAndRaisesNoEvent) {
  TKavHistory h;
  h.Append(std::make_unique<TCounting>("bad", nullptr, true));
  int events = 0;
  h.OnChanged = [&](TKavHistory&, TKavUndoCommand*, TKavUndoCommand*) { ++events; };
  EXPECT_THROW(h.Undo(), std::runtime_error);
  // The position stays at 0, the index of "bad", and OnChanged is not raised.
  EXPECT_EQ(h.Position(), 0);
  EXPECT_EQ(events, 0);
}

TEST(KavHistory, GroupsUndoBackwardsRedoForwards) {
  TKavHistory h;
  std::vector<std::string> log;
  h.BeginGroup("g");
  EXPECT_TRUE(h.IsGrouping());
  h.Append(Cmd("1", &log));
  h.Append(Cmd("2", &log));
  // While a group is open, appended commands do not reach the list.
  EXPECT_EQ(h.Count(), 0u) << "collected in the group, not the list";
  h.EndGroup();
  EXPECT_FALSE(h.IsGrouping());
  ASSERT_EQ(h.Count(), 1u);
  EXPECT_EQ(h.UndoCommand()->Title(), "g");
  h.Undo();
  h.Redo();
  // A group undoes its members last to first and redoes them first to last.
  EXPECT_EQ(log, (std::vector<std::string>{"u2", "u1", "r1", "r2"}));
}

TEST(KavHistory, EmptyGroupIsOneEntryThatDoesNothing) {
  TKavHistory h;
  h.BeginGroup("empty");
  h.EndGroup();
  ASSERT_EQ(h.Count(), 1u);
  EXPECT_NO_THROW(h.Undo());
  EXPECT_NO_THROW(h.Redo());
  // EndGroup with no open group is ignored.
  h.EndGroup();  // nothing open: nothing happens
  EXPECT_EQ(h.Count(), 1u);
}

// A second BeginGroup while one is open discards the open group together with "x". Only the empty
// "second" group is recorded, and the dynamic_cast confirms it is a TKavCommandGroup.
TEST(KavHistory, ReopeningAGroupDropsTheFirstAndDisabledRecordsNothing) {
  TKavHistory h;
  h.BeginGroup("first");
  h.Append(Cmd("x"));
  h.BeginGroup("second");
  h.EndGroup();
  ASSERT_EQ(h.Count(), 1u);
  EXPECT_EQ(h.At(0)->Title(), "second");
  auto* group = dynamic_cast<TKavCommandGroup*>(h.At(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 0u);

  // With Enabled false, Append records nothing and BeginGroup opens no group.
  h.Enabled = false;
  h.Append(Cmd("y"));
  h.BeginGroup("z");
  EXPECT_FALSE(h.IsGrouping());
  EXPECT_EQ(h.Count(), 1u);
}

// TUndoGroupScope closes its group when it leaves scope, even through an exception, so "grp"
// holding "a" becomes one entry. With false as its second argument the scope opens no group, and
// "b" is listed directly.
TEST(KavHistory, GroupScopeClosesOnException) {
  TKavHistory h;
  try {
    TUndoGroupScope scope(&h, true, "grp");
    h.Append(Cmd("a"));
    throw std::runtime_error("midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(h.IsGrouping());
  ASSERT_EQ(h.Count(), 1u);
  EXPECT_EQ(h.At(0)->Title(), "grp");
  { TUndoGroupScope scope(&h, false, "none"); h.Append(Cmd("b")); }
  EXPECT_EQ(h.UndoCommand()->Title(), "b") << "no group for a single object";
}

/*
 * Checks that save-state procedures register only once per identity, whether that is a function
 * pointer or a name. They run in registration order, and a procedure added during a run also runs
 * in that run. Registrations with no identity are refused. Each helper reads the shared ORDER/log
 * string and writes it back with its own tag appended, so the final text records the order of the
 * run.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/settings/prop_saver.h"
#include "core/settings/save_states.h"

using namespace curvella;

namespace {

// Read-modify-write on the same key: each call adds its tag after whatever earlier procedures
// wrote, so running trim and then offset leaves "trim;offset;".
void SaveTrim(TPropSaver& s) { s.WriteString("ORDER", "log", s.ReadString("ORDER", "log", "") + "trim;"); }
void SaveOffset(TPropSaver& s) { s.WriteString("ORDER", "log", s.ReadString("ORDER", "log", "") + "offset;"); }

}  // namespace

TEST(SaveStateProcedures, RunInRegistrationOrderAndOnceEach) {
  TSaveStateProcedures procs;
  EXPECT_TRUE(procs.RegisterSaveStateProcedure(&SaveTrim));
  EXPECT_TRUE(procs.RegisterSaveStateProcedure("expression", [](TPropSaver& s) {
    s.WriteString("ORDER", "log", s.ReadString("ORDER", "log", "") + "expression;");
  }));
  EXPECT_TRUE(procs.RegisterSaveStateProcedure(&SaveOffset));
  // Second registrations, as a dialog does on every confirmed use.
  EXPECT_FALSE(procs.RegisterSaveStateProcedure(&SaveTrim));
  // The same name with a different body is rejected and the first body is kept, which is why the
  // X/y key is never written after RunAll.
  EXPECT_FALSE(procs.RegisterSaveStateProcedure("expression", [](TPropSaver& s) { s.WriteString("X", "y", "z"); }));
  EXPECT_EQ(procs.Count(), 3u);
  EXPECT_TRUE(procs.IsRegistered("expression"));
  EXPECT_TRUE(procs.IsRegistered(&SaveOffset));
  EXPECT_FALSE(procs.IsRegistered("table"));

  TPropSaver s;
  procs.RunAll(s);
  EXPECT_EQ(s.ReadString("ORDER", "log", ""), "trim;expression;offset;");
  EXPECT_FALSE(s.KeyExists("X", "y"));
}

TEST(SaveStateProcedures, AProcedureRegisteredWhileRunningAlsoRuns) {
  TSaveStateProcedures procs;
  procs.RegisterSaveStateProcedure("first", [&procs](TPropSaver& s) {
    s.WriteString("ORDER", "log", "first;");
    // Registering from inside RunAll adds to the list being run, and the new entry still runs in
    // that same pass, right after "first".
    procs.RegisterSaveStateProcedure(&SaveTrim);
  });
  TPropSaver s;
  procs.RunAll(s);
  EXPECT_EQ(s.ReadString("ORDER", "log", ""), "first;trim;");
}

TEST(SaveStateProcedures, RejectsProceduresWithoutIdentity) {
  TSaveStateProcedures procs;
  EXPECT_THROW(procs.RegisterSaveStateProcedure("", [](TPropSaver&) {}), std::invalid_argument);
  // An empty procedure object and a null function pointer are refused just like an empty name, and
  // none of them is counted.
  EXPECT_THROW(procs.RegisterSaveStateProcedure("x", TSaveStateProc()), std::invalid_argument);
  EXPECT_THROW(procs.RegisterSaveStateProcedure(TSaveStateFunc(nullptr)), std::invalid_argument);
  EXPECT_EQ(procs.Count(), 0u);
}

// Every file the program writes (projects, diagram formats, settings) goes to
// a FIFO or device as written, and refuses a folder, instead of putting a
// plain file in its place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/base/error.h"
#include "core/chart/format_files.h"
#include "core/model/project_file.h"
#include "core/settings/prop_saver.h"
#include "model_world.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace fs = std::filesystem;

namespace {

// One writer under test: a label for failure traces, a call that writes the model world to the
// given path, and the prefix its output must begin with.
struct TSaver {
  const char* name;
  std::function<void(TModelWorld&, const std::string&)> save;
  std::string head;  // how the written bytes start
};

// Builds a fresh list on each call, so both tests loop over the same five writers; the project
// writer appears twice, uncompressed and compressed, and the settings writer ignores the world and
// writes a single preference key.
std::vector<TSaver> Savers() {
  return {
      {"plain project", [](TModelWorld& w, const std::string& f) { WriteProjectFile(w.plots, nullptr, f, false); },
       "<?xml"},
      {"compressed project", [](TModelWorld& w, const std::string& f) { WriteProjectFile(w.plots, nullptr, f, true); },
       "\x78\x9C"},
      {"xml format", [](TModelWorld& w, const std::string& f) { SaveChartSettingsFile(f, w.Plot().Chart()); }, "<?xml"},
      {"ini format", [](TModelWorld& w, const std::string& f) { SaveChartIniFile(f, w.Plot().Chart()); }, "["},
      {"settings",
       [](TModelWorld&, const std::string& f) {
         TPropSaver s(f, false);
         s.WriteInteger("PREFERENCES", "Language", 1033);
         s.Save();
       },
       "[PREFERENCES]"},
  };
}

}  // namespace

TEST(SaveTargets, FifosGetTheContentAndStayFifos) {
  for (const TSaver& saver : Savers()) {
    SCOPED_TRACE(saver.name);
    TModelWorld w;
    w.AddValues("g", {1, 2}, {3, 4});
    TTempDir dir;
    const std::string fifo = MakeFifo(dir.Path(), "out");
    // The reader is started on the FIFO before saving, because opening a FIFO for writing blocks
    // until a reader has it open; rfind(head, 0) is 0 only when the collected bytes start with
    // head.
    TBackgroundReader reader(fifo, TBackgroundReader::TKind::Fifo);
    saver.save(w, fifo);
    EXPECT_EQ(reader.Join().rfind(saver.head, 0), 0u);
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

TEST(SaveTargets, FoldersAreRefusedAndLeftAlone) {
  for (const TSaver& saver : Savers()) {
    SCOPED_TRACE(saver.name);
    TModelWorld w;
    w.AddValues("g", {1, 2}, {3, 4});
    TTempDir dir;
    const std::string folder = (dir.Path() / "out").string();
    fs::create_directory(folder);
    try {
      saver.save(w, folder);
      // Reached only if the save returned without throwing; otherwise the catch checks the exact
      // message, which quotes the path and appends the system's reason.
      ADD_FAILURE() << "saved";
    } catch (const ECurvellaError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + folder + "\". Is a directory");
    }
    // The folder must still exist and be empty, so the writer neither replaced it nor created a
    // file inside it.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

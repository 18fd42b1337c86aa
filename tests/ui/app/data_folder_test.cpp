#include "ui/controls/data_folder.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace curvella::ui {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, BuildTreeFirstThenInstallPrefix) {
  test::TTempDir dir;
  // The XDG data folders of this machine stay out (Curvella may be installed here).
  const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS"), dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_DIRS", (dir.Path() / "xdg").string().c_str());
  qputenv("XDG_DATA_HOME", (dir.Path() / "xdg-home").string().c_str());
  const fs::path prefix = dir.Path() / "usr";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "curvella" / "help" / "en");
  // Installed: bin/../share/curvella/<name>.
  EXPECT_EQ(ProgramDataFolder(prefix / "bin", "help"), prefix / "share" / "curvella" / "help");
  // A folder beside the program (a build tree) wins.
  fs::create_directories(prefix / "bin" / "help");
  EXPECT_EQ(ProgramDataFolder(prefix / "bin", "help"), prefix / "bin" / "help");
  // Neither: beside the program, where a missing page opens nothing.
  EXPECT_EQ(ProgramDataFolder(prefix / "bin", "no-such-folder"), prefix / "bin" / "no-such-folder");
  // A file of that name is not a folder.
  dir.Write("usr/bin/langs", "x");
  EXPECT_EQ(ProgramDataFolder(prefix / "bin", "langs"), prefix / "bin" / "langs");
  // Installed elsewhere: the XDG data folders.
  fs::create_directories(dir.Path() / "xdg" / "curvella" / "scripts");
  EXPECT_EQ(ProgramDataFolder(prefix / "bin", "scripts"), dir.Path() / "xdg" / "curvella" / "scripts");
  auto restore = [](const char* name, const QByteArray& value) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  };
  restore("XDG_DATA_DIRS", dataDirs);
  restore("XDG_DATA_HOME", dataHome);
}

}  // namespace
}  // namespace curvella::ui

// curvella-cli against files that are not plain files: output into a FIFO or
// a device twin made in a temporary folder, folders given as projects or
// outputs, and devices and FIFOs given as data; read-only targets, killed
// saves, long names, links to nothing and a settings file that does not read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/cli_run.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace fs = std::filesystem;

extern char** environ;

namespace {
const std::string kFormula = "formula \"Y = X\" min=0 max=1 points=3";
}

TEST(CliFileSafety, OutputGoesIntoAFifoOrDeviceAndLeavesThemInPlace) {
  TTempDir dir;
  const std::string fifo = MakeFifo(dir.Path(), "out.cprj");
  TBackgroundReader reader(fifo, TBackgroundReader::TKind::Fifo);
  const TCliRun r = RunCli({"-c", kFormula, "-o", fifo});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string written = reader.Join();
  EXPECT_EQ(written.rfind("<?xml", 0), 0u);
  EXPECT_NE(written.find("<Code>Y = X</Code>"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(fifo));

  const std::string null = MakeCharDevice(dir.Path(), "null", 1, 3);
  EXPECT_EQ(RunCli({"-c", kFormula, "-o", null}).status, 0);
  EXPECT_TRUE(fs::is_character_file(null));
}

TEST(CliFileSafety, FoldersDevicesAndUnusedFifosFailAtOnceWithTheirName) {
  TTempDir dir;
  const std::string folder = (dir.Path() / "folder.cprj").string();
  fs::create_directory(folder);
  const std::string zero = MakeCharDevice(dir.Path(), "zero", 1, 5);
  const std::string fifo = MakeFifo(dir.Path(), "fifo");
  struct TCase {
    std::vector<std::string> args;
    std::string message;
  };
  const TCase cases[] = {
      {{folder}, "Cannot open file \"" + folder + "\". Is a directory."},
      {{"-c", "open " + folder}, "Cannot open file \"" + folder + "\". Is a directory."},
      {{"-c", kFormula, "-o", folder}, "Cannot write file \"" + folder + "\". Is a directory"},
      {{"-c", "add " + zero}, "Cannot open file \"" + zero + "\". It is not a regular file."},
      {{"-c", "table " + zero + " 1:2"}, "Cannot open file \"" + zero + "\". It is not a regular file."},
      {{"-c", "add " + fifo}, "Too few points for plotting."},
      {{"-c", kFormula, "-o", fifo}, "Cannot write file \"" + fifo + "\". No program reads from this pipe."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.back());
    const TCliRun r = RunCli(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

// A read-only file is not replaced unless the command line says so: --force
// for everything, force=yes for one command. Replaced, it stays read-only.
TEST(CliFileSafety, ReadOnlyTargetsAreReplacedOnlyWhenForced) {
  TTempDir dir;
  const std::string project = (dir.Path() / "p.cprj").string();
  const std::string format = (dir.Path() / "f.ini").string();
  ASSERT_EQ(RunCli({"-c", kFormula, "-o", project}).status, 0);
  dir.Write("f.ini", "old format");
  struct TCase {
    std::string target;
    std::vector<std::string> args, byCommand;
  };
  const TCase cases[] = {
      {project, {"-c", kFormula, "-o", project}, {}},
      {project, {"-c", kFormula + "; save " + project}, {"-c", kFormula + "; save " + project + " force=yes"}},
      {project, {project, "-c", "save"}, {project, "-c", "save force=yes"}},
      {format, {"-c", "format save " + format}, {"-c", "format save " + format + " force=yes"}},
  };
  const auto inode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u) << "the file stays read-only";
    return st.st_ino;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.back());
    ::chmod(c.target.c_str(), 0444);
    const std::string before = ReadAll(c.target);
    const ino_t old = inode(c.target);
    const TCliRun refused = RunCli(c.args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Cannot write file \"" + c.target + "\". The file is read-only. --force"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(ReadAll(c.target), before);
    EXPECT_EQ(inode(c.target), old);

    std::vector<std::string> forced = c.args;
    forced.insert(forced.begin(), "--force");
    for (const auto& args : {forced, c.byCommand}) {
      if (args.empty()) continue;
      const ino_t was = inode(c.target);
      const TCliRun r = RunCli(args);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(inode(c.target), was) << "not replaced";
    }
  }
  EXPECT_NE(ReadAll(format), "old format");
}

// A save killed half way leaves the old file and a hidden temporary file that
// says whose it is; the next save into the folder removes it.
TEST(CliFileSafety, AKilledSaveLeavesTheOldFileAndTheNextSaveClearsUp) {
  TTempDir dir;
  const std::string project = (dir.Path() / "run.cprj").string();
  ASSERT_EQ(RunCli({"-c", kFormula, "-o", project}).status, 0);
  const std::string old = ReadAll(project);

  std::vector<std::string> args = {CURVELLA_CLI, "--no-settings", "-c", "random points=3000000", "-o", project};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, CURVELLA_CLI, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  const fs::path temporary = dir.Path() / (".run.cprj.curvella-tmp-" + std::to_string(pid));
  std::error_code ec;
  for (int waited = 0; waited < 60000 && !(fs::exists(temporary, ec) && fs::file_size(temporary, ec) > 0); ++waited)
    ::usleep(1000);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended before it could be killed";
  EXPECT_TRUE(fs::exists(temporary));
  EXPECT_EQ(ReadAll(project), old);

  ASSERT_EQ(RunCli({"-c", kFormula, "-o", (dir.Path() / "other.cprj").string()}).status, 0);
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(ReadAll(project), old);
}

// Names near the system's limit save (the temporary name is shortened), and a
// link to a file that does not exist yet gets that file, as "> link" would.
TEST(CliFileSafety, LongNamesAndLinksToNothingAreSaved) {
  TTempDir dir;
  const std::string longName = (dir.Path() / (std::string(245, 'n') + ".cprj")).string();
  const TCliRun r = RunCli({"-c", kFormula, "-o", longName});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(longName).rfind("<?xml", 0), 0u);

  fs::create_symlink("made.cprj", dir.Path() / "link.cprj");
  EXPECT_EQ(RunCli({"-c", kFormula, "-o", (dir.Path() / "link.cprj").string()}).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.cprj"));
  EXPECT_EQ(ReadAll((dir.Path() / "made.cprj").string()).rfind("<?xml", 0), 0u);
}

// curvella-cli only reads the settings file: one that does not read is said
// once on standard error, left as it is, and the commands run with defaults.
TEST(CliFileSafety, ASettingsFileThatDoesNotReadIsReportedOnce) {
  TTempDir dir;
  const std::string garbage = "asdf\r\nqwer=1\r\n";
  const std::string settings = dir.Write("Curvella/curvella.ini", garbage);
  const TCliRun r = RunCli({"-c", kFormula + "; add " + dir.Write("d.txt", "1 2\n2 3\n")},
                           TCliRunOptions{{}, {"XDG_CONFIG_HOME=" + dir.Path().string()}, {}, -1});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string warning = "curvella-cli: warning: the settings file \"" + settings +
                              "\" could not be read: The file holds settings lines but no [section] line.";
  EXPECT_EQ(r.err.find(warning), 0u) << r.err;
  EXPECT_EQ(r.err.find(warning, 1), std::string::npos) << r.err;
  EXPECT_EQ(ReadAll(settings), garbage);
}

// curvella-cli against files that are not plain files: output into a FIFO or
// a device twin made in a temporary folder, folders given as projects or
// outputs, and devices and FIFOs given as data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "cli/cli_run.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace fs = std::filesystem;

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

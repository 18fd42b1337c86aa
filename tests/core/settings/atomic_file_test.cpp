#include "core/settings/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "core/base/error.h"
#include "support/file_nodes.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace fs = std::filesystem;

namespace {

mode_t KindOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & S_IFMT;
}

int FilesIn(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// The message of the error a save raises; empty when it succeeded.
std::string SaveError(const std::function<void()>& save) {
  try {
    save();
  } catch (const ECurvellaError& e) {
    return e.what();
  }
  return {};
}

// A process id that no process has: a child's, once it has ended.
pid_t DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace

// Renaming a temporary file over a device, FIFO or socket would put a plain
// file in its place: they are written into, and stay what they were.
TEST(AtomicFile, DevicesFifosAndSocketsAreWrittenIntoNotReplaced) {
  struct TCase {
    const char* name;
    std::function<std::string(const fs::path&)> make;
    std::optional<TBackgroundReader::TKind> reader;
    mode_t kind;
  };
  const TCase cases[] = {
      {"null device", [](const fs::path& d) { return MakeCharDevice(d, "null", 1, 3); }, std::nullopt, S_IFCHR},
      {"fifo", [](const fs::path& d) { return MakeFifo(d, "fifo"); }, TBackgroundReader::TKind::Fifo, S_IFIFO},
      {"socket", [](const fs::path& d) { return (d / "sock").string(); }, TBackgroundReader::TKind::Socket, S_IFSOCK},
  };
  const std::string content = "[A]\r\nx=1\r\n" + std::string(200000, 'v');  // more than a pipe holds
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = c.make(dir.Path());
    std::optional<TBackgroundReader> reader;
    if (c.reader) reader.emplace(path, *c.reader);
    ReplaceFileContents(path, content);
    if (reader) {
      const std::string got = reader->Join();
      EXPECT_TRUE(got == content) << got.size() << " of " << content.size() << " bytes arrived";
    }
    EXPECT_EQ(KindOf(path), c.kind);
    EXPECT_EQ(FilesIn(dir.Path()), 1) << "a temporary file was left";
  }
}

TEST(AtomicFile, RegularFilesAndNewNamesAreReplacedAsAWhole) {
  TTempDir dir;
  const std::string old = dir.Write("old.ini", "old");
  struct stat before {};
  ASSERT_EQ(::stat(old.c_str(), &before), 0);
  ReplaceFileContents(old, "new");
  struct stat after {};
  ASSERT_EQ(::stat(old.c_str(), &after), 0);
  EXPECT_EQ(ReadAll(old), "new");
  EXPECT_NE(before.st_ino, after.st_ino) << "written in place, not renamed over";

  const std::string fresh = (dir.Path() / "fresh.ini").string();
  ReplaceFileContents(fresh, "made");
  EXPECT_EQ(ReadAll(fresh), "made");
  EXPECT_EQ(FilesIn(dir.Path()), 2);
}

TEST(AtomicFile, FoldersBlockDevicesAndUnreadFifosAreRefusedWithTheName) {
  struct TCase {
    const char* name;
    std::function<std::string(const fs::path&)> make;
    const char* reason;
  };
  const TCase cases[] = {
      {"folder", [](const fs::path& d) { fs::create_directory(d / "sub"); return (d / "sub").string(); },
       "Is a directory"},
      {"block device", [](const fs::path& d) { return MakeBlockDevice(d, "loop", 7, 0); }, "not a regular file"},
      // Waiting for a reader that never comes would hang the program.
      {"fifo nobody reads", [](const fs::path& d) { return MakeFifo(d, "fifo"); }, "No program reads from this pipe"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = c.make(dir.Path());
    const mode_t kind = KindOf(path);
    try {
      ReplaceFileContents(path, "data");
      ADD_FAILURE() << "no error";
    } catch (const ECurvellaError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(path), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
    }
    EXPECT_EQ(KindOf(path), kind);
    EXPECT_EQ(FilesIn(dir.Path()), 1);
  }
}

// A reader that goes away while a FIFO is written must fail the save, not end
// the program with SIGPIPE.
TEST(AtomicFile, AFifoReaderThatLeavesFailsTheWrite) {
  TTempDir dir;
  const std::string fifo = MakeFifo(dir.Path(), "fifo");
  // The reader is there when the save opens the FIFO, and leaves once the first bytes arrived.
  const int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(readEnd, 0);
  std::thread quitter([readEnd] {
    for (int waiting = 0;; ++waiting) {
      int queued = 0;
      if (::ioctl(readEnd, FIONREAD, &queued) != 0 || queued > 0 || waiting > 20000) break;
      ::usleep(1000);
    }
    ::close(readEnd);
  });
  std::string msg;
  try {
    ReplaceFileContents(fifo, std::string(4 << 20, 'x'));
  } catch (const ECurvellaError& e) {
    msg = e.what();
  }
  quitter.join();
  EXPECT_NE(msg.find("Broken pipe"), std::string::npos) << msg;
  EXPECT_EQ(KindOf(fifo), S_IFIFO);
}

// A file its owner made read-only is not replaced behind the user's back; the
// caller asks first and then says so. Replaced, it stays read-only.
TEST(AtomicFile, WriteProtectedFilesAreReplacedOnlyWhenAsked) {
  TTempDir dir;
  const std::string locked = dir.Write("locked.cprj", "old");
  ::chmod(locked.c_str(), 0444);
  const std::string open = dir.Write("open.cprj", "old");
  EXPECT_TRUE(IsWriteProtected(locked));
  EXPECT_FALSE(IsWriteProtected(open));
  EXPECT_FALSE(IsWriteProtected((dir.Path() / "none.cprj").string()));

  const std::string refused = SaveError([&] { ReplaceFileContents(locked, "new"); });
  EXPECT_NE(refused.find("\"" + locked + "\""), std::string::npos) << refused;
  EXPECT_NE(refused.find("read-only"), std::string::npos) << refused;
  EXPECT_EQ(ReadAll(locked), "old");
  EXPECT_EQ(SaveError([&] { TAtomicFile file(locked); }), refused) << "refused before anything is written";

  ReplaceFileContents(locked, "new", TWriteProtected::Replace);
  EXPECT_EQ(ReadAll(locked), "new");
  EXPECT_EQ(StatOf(locked).st_mode & 07777, 0444u);
  ReplaceFileContents(open, "new");
  EXPECT_EQ(ReadAll(open), "new");
  EXPECT_EQ(FilesIn(dir.Path()), 2);

  // For an ordinary user a file of someone else that only its owner may write is read-only too.
  ::chmod(dir.Path().c_str(), 0777);
  ::chmod(open.c_str(), 0644);
  const std::string seen = AsOtherUser([&] {
    return std::string(IsWriteProtected(open) ? "protected" : "writable") + ", " +
           SaveError([&] { ReplaceFileContents(open, "theirs"); });
  });
  EXPECT_NE(seen.find("protected, Cannot write file"), std::string::npos) << seen;
  EXPECT_EQ(ReadAll(open), "new");
}

// A folder where no file may be made: the file is written in place, after its
// new content is complete and a copy of the old one is made elsewhere; where
// that cannot be done the message says why.
TEST(AtomicFile, AFileInAReadOnlyFolderIsWrittenInPlaceOrTheReasonIsGiven) {
  TTempDir dir;
  ::chmod(dir.Path().c_str(), 0777);
  const fs::path folder = dir.Path() / "folder";
  fs::create_directory(folder);
  const std::string file = (folder / "data.cprj").string();
  const std::string locked = (folder / "locked.cprj").string();
  const std::string scratch = (dir.Path() / "scratch").string();
  fs::create_directory(scratch);
  ::chmod(scratch.c_str(), 0777);
  const std::string big(300000, 'b');
  for (const auto& [path, mode] : {std::pair{file, 0666}, std::pair{locked, 0444}}) {
    dir.Write("folder/" + fs::path(path).filename().string(), big);
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
  }
  ::chmod(folder.c_str(), 0555);
  const ino_t inode = StatOf(file).st_ino;

  const std::string results = AsOtherUser([&] {
    // Each save, then what the file holds: one statement each, in this order.
    std::string out;
    const auto step = [&](const std::string& name, const std::function<void()>& save) {
      const std::string error = SaveError(save);
      const std::string now = ReadAll(file);
      out += name + ": [" + error + "] " + (now.size() < 100 ? now : std::to_string(now.size())) + "\n";
    };
    ::setenv("TMPDIR", scratch.c_str(), 1);
    step("shorter", [&] { ReplaceFileContents(file, "short"); });
    step("longer", [&] { ReplaceFileContents(file, big + big); });
    step("cancelled", [&] {
      TAtomicFile f(file);
      f.Write("never committed");
    });
    step("new", [&] { ReplaceFileContents((folder / "new.cprj").string(), "x"); });
    step("read-only", [&] { ReplaceFileContents(locked, "x", TWriteProtected::Replace); });
    ::setenv("TMPDIR", (dir.Path() / "missing").c_str(), 1);
    step("no copy", [&] { ReplaceFileContents(file, "lost?"); });
    return out;
  });
  SCOPED_TRACE(results);
  EXPECT_NE(results.find("shorter: [] short\n"), std::string::npos);
  EXPECT_NE(results.find("longer: [] 600000\n"), std::string::npos);
  EXPECT_NE(results.find("cancelled: [] 600000\n"), std::string::npos);
  const std::string noNewFile = "No new file can be made in the folder \"" + folder.string() + "\"";
  EXPECT_NE(results.find("new: [Cannot write file \"" + (folder / "new.cprj").string() + "\". " + noNewFile +
                         ": Permission denied.] 600000\n"),
            std::string::npos);
  EXPECT_NE(results.find("read-only: [Cannot write file \"" + locked + "\". " + noNewFile +
                         " (Permission denied), and the file itself cannot be written: Permission denied.] 600000\n"),
            std::string::npos);
  EXPECT_NE(results.find("no copy: [Cannot write file \"" + file + "\". " + noNewFile +
                         " (Permission denied), and the temporary folder \"" + (dir.Path() / "missing").string() +
                         "\" cannot hold the copies that writing it in place needs: No such file or directory.] 600000\n"),
            std::string::npos);
  EXPECT_EQ(StatOf(file).st_ino, inode);
  EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"data.cprj", "locked.cprj"}));
  EXPECT_TRUE(fs::is_empty(scratch)) << "the new content and the copy of the old are removed";
  ::chmod(folder.c_str(), 0755);
}

// Saving as another user renames a file of this user over the old one: the
// owner (where the system allows it) and the permissions are the old file's.
TEST(AtomicFile, TheReplacedFileKeepsItsOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
  TTempDir dir;
  ::chmod(dir.Path().c_str(), 0777);
  const std::string theirs = dir.Write("theirs.cprj", "old");
  ASSERT_EQ(::chown(theirs.c_str(), kNobodyId, kNobodyId), 0);
  ::chmod(theirs.c_str(), 02640);
  ReplaceFileContents(theirs, "new");
  const struct stat st = StatOf(theirs);
  EXPECT_EQ(st.st_uid, kNobodyId);
  EXPECT_EQ(st.st_gid, kNobodyId);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_EQ(ReadAll(theirs), "new");

  // An ordinary user cannot give the file away: it becomes theirs, with the old mode.
  const std::string shared = dir.Write("shared.cprj", "old");
  ::chmod(shared.c_str(), 0666);
  const std::string done = AsOtherUser([&] { return SaveError([&] { ReplaceFileContents(shared, "new"); }); });
  EXPECT_EQ(done, "");
  EXPECT_EQ(StatOf(shared).st_uid, kNobodyId);
  EXPECT_EQ(StatOf(shared).st_mode & 07777, 0666u);
}

// As the shell's ">" does: a link whose target does not exist yet gets its
// target made, and stays a link; so does a chain of links.
TEST(AtomicFile, ADanglingLinkGetsItsTargetCreated) {
  TTempDir dir;
  fs::create_directory(dir.Path() / "sub");
  fs::create_symlink("sub/missing.ini", dir.Path() / "relative");
  fs::create_symlink(dir.Path() / "absent.ini", dir.Path() / "absolute");
  fs::create_symlink("relative", dir.Path() / "chain");
  ReplaceFileContents((dir.Path() / "relative").string(), "one");
  EXPECT_EQ(ReadAll((dir.Path() / "sub" / "missing.ini").string()), "one");
  ReplaceFileContents((dir.Path() / "absolute").string(), "two");
  EXPECT_EQ(ReadAll((dir.Path() / "absent.ini").string()), "two");
  ReplaceFileContents((dir.Path() / "chain").string(), "three");
  EXPECT_EQ(ReadAll((dir.Path() / "sub" / "missing.ini").string()), "three");
  for (const char* link : {"relative", "absolute", "chain"}) EXPECT_TRUE(fs::is_symlink(dir.Path() / link)) << link;

  // A link into a folder that does not exist fails as "> link" would, naming the link.
  fs::create_symlink("nowhere/file.ini", dir.Path() / "lost");
  const std::string lost = (dir.Path() / "lost").string();
  const std::string msg = SaveError([&] { ReplaceFileContents(lost, "x"); });
  EXPECT_NE(msg.find(lost), std::string::npos) << msg;
  EXPECT_NE(msg.find("No such file or directory"), std::string::npos) << msg;
  EXPECT_TRUE(fs::is_symlink(lost));
}

// The temporary file is hidden beside the target and says what it is; a name
// near the system's limit gets a shortened one instead of failing.
TEST(AtomicFile, TemporaryFilesAreNamedAfterTheFileAndFitLongNames) {
  TTempDir dir;
  const std::string pid = std::to_string(::getpid());
  std::string cyrillic;
  for (int i = 0; i < 125; ++i) cyrillic += "\xD1\x8F";  // 250 bytes
  const std::string names[] = {"run.cprj", std::string(246, 'n') + ".ini", cyrillic};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const std::string path = (dir.Path() / name).string();
    TAtomicFile file(path);
    file.Write("data");
    std::set<std::string> names = NamesIn(dir.Path());
    ASSERT_EQ(names.size(), 1u);
    const std::string tmp = *names.begin();
    EXPECT_LE(tmp.size(), 255u);
    EXPECT_EQ(tmp.front(), '.');
    EXPECT_TRUE(tmp.ends_with(".curvella-tmp-" + pid)) << tmp;
    const std::string kept = tmp.substr(1, tmp.size() - 1 - std::string(".curvella-tmp-").size() - pid.size());
    EXPECT_TRUE(name.starts_with(kept)) << tmp;
    if (name == cyrillic) {
      EXPECT_EQ(kept.size() % 2, 0u) << "a character was cut";
    }
    if (name == "run.cprj") {
      EXPECT_EQ(kept, name);
    }
    file.Commit();
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{name});
    EXPECT_EQ(ReadAll(path), "data");
    fs::remove(path);
  }
}

// What a killed save leaves is removed by the next save into that folder, and
// nothing else: only our own names, of processes that no longer run, that no
// process holds open for writing.
TEST(AtomicFile, TemporariesOfKilledSavesAreRemovedByTheNextSave) {
  TTempDir dir;
  const std::string project = dir.Write("run.cprj", "old");
  const pid_t killed = ::fork();
  if (killed == 0) {
    TAtomicFile file(project);
    file.Write("half of a new project");
    ::kill(::getpid(), SIGKILL);
  }
  ::waitpid(killed, nullptr, 0);
  const std::string leftover = ".run.cprj.curvella-tmp-" + std::to_string(killed);
  ASSERT_TRUE(fs::exists(dir.Path() / leftover));
  EXPECT_EQ(ReadAll(project), "old");

  const std::string dead = std::to_string(DeadPid());
  const std::string live = std::to_string(::getpid());
  const std::vector<std::string> removed = {leftover, ".other.ini.curvella-tmp-" + dead,
                                            ".x.curvella-tmp-" + dead + "-3"};
  const std::vector<std::string> kept = {".live.ini.curvella-tmp-" + live,   "plain.curvella-tmp-" + dead,
                                         ".suffix.curvella-tmp-" + dead + "x", ".curvella-tmp-" + dead,
                                         "run.cprj.tmp" + dead + "_0",        ".held.curvella-tmp-" + dead};
  for (const std::string& name : removed) dir.Write(name, "x");
  for (const std::string& name : kept) dir.Write(name, "x");
  fs::create_directory(dir.Path() / (".folder.curvella-tmp-" + dead));
  fs::create_symlink(project, dir.Path() / (".link.curvella-tmp-" + dead));
  // Held open by a writer in another process (another machine, another PID namespace).
  const int held = ::open((dir.Path() / (".held.curvella-tmp-" + dead)).c_str(), O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

  TTempDir other;
  const std::string elsewhere = other.Write(".kept.curvella-tmp-" + dead, "x");
  ReplaceFileContents((dir.Path() / "next.ini").string(), "new");
  ::close(held);

  const std::set<std::string> after = NamesIn(dir.Path());
  for (const std::string& name : removed) EXPECT_EQ(after.count(name), 0u) << name;
  for (const std::string& name : kept) EXPECT_EQ(after.count(name), 1u) << name;
  EXPECT_TRUE(fs::is_directory(dir.Path() / (".folder.curvella-tmp-" + dead)));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / (".link.curvella-tmp-" + dead)));
  EXPECT_EQ(ReadAll(project), "old");
  EXPECT_TRUE(fs::exists(elsewhere));
}

/*
 * Tests how TPropSaver ties its text to a file on disk: the constructor loads at once unless told
 * not to, Load replaces memory with the file's text, and Save writes CRLF UTF-8 text back. Each
 * test builds its files in a fresh TTempDir and checks the resulting bytes with ReadAll or stat.
 * Several tests follow the failure paths: a missing folder, a file size limit hit part way through
 * a write, text that will not parse, and names that are folders, FIFOs or devices. In each of
 * these the old bytes must survive and any ECurvellaError raised must name the file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/base/error.h"
#include "core/settings/prop_saver.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella;
using curvella::test::MakeCharDevice;
using curvella::test::MakeFifo;
using curvella::test::ReadAll;
using curvella::test::TTempDir;

namespace fs = std::filesystem;

TEST(PropSaverFile, ConstructorReadsTheFileAtOnce) {
  TTempDir dir;
  // CRLF line ends and a leading byte-order mark both come before or around the first entries;
  // reading A back as 1 shows neither leaks into the section name or the value.
  const std::string file = dir.Write("s.ini", "\xEF\xBB\xBF[PREFERENCES]\r\nA=1\r\n[X]\r\nB=2\r\n");

  const TPropSaver loaded(file);
  EXPECT_EQ(loaded.FileName(), file);
  // With no section given, the current section is PREFERENCES, the same default that CreateEmpty
  // has.
  EXPECT_EQ(loaded.Section(), "PREFERENCES");
  EXPECT_EQ(loaded.ReadInteger("A", 0), 1);  // the byte-order mark is not part of the header

  // A second argument of false skips the load, so this object starts empty although the file
  // exists.
  const TPropSaver notLoaded(file, false);
  EXPECT_FALSE(notLoaded.KeyExists("A"));

  // The third argument picks the current section, so the one-key ReadInteger looks in X.
  const TPropSaver withSection(file, true, "X");
  EXPECT_EQ(withSection.ReadInteger("B", 0), 2);

  // A missing file and a folder both give an empty saver rather than an exception; the folder's
  // load error is checked in ASettingsNameThatIsNoFileIsNeverOverwritten.
  const TPropSaver missing((dir.Path() / "none.ini").string());
  EXPECT_TRUE(missing.SectionNames().empty());

  const TPropSaver folder(dir.Path().string());  // not a readable file: empty, no error
  EXPECT_TRUE(folder.SectionNames().empty());

  // CreateEmpty has no file name at all, which is why Save on it throws in the unwritable-place
  // test below.
  const TPropSaver empty = TPropSaver::CreateEmpty();
  EXPECT_TRUE(empty.FileName().empty());
  EXPECT_EQ(empty.Section(), "PREFERENCES");
}

TEST(PropSaverFile, SaveWritesCrLfUtf8AndLoadReplacesTheText) {
  TTempDir dir;
  const std::string file = dir.Write("s.ini", "[A]\nold=1\n");
  TPropSaver s(file);
  // Writing to the existing section A appends after old=1; writing to B creates a new section
  // after A.
  s.WriteString("A", "name", "Grüße");
  s.WriteString("B", "x", "y");
  s.Save();
  // Every line ends in CRLF whatever the input used, each section is followed by one empty line,
  // and the non-ASCII value goes out byte for byte as UTF-8.
  EXPECT_EQ(ReadAll(file), "[A]\r\nold=1\r\nname=Grüße\r\n\r\n[B]\r\nx=y\r\n\r\n");

  s.WriteString("C", "unsaved", "1");
  // Load reloads from the file instead of merging, so the unsaved C entry is thrown away.
  s.Load();
  EXPECT_FALSE(s.KeyExists("C", "unsaved"));
  EXPECT_EQ(s.ReadString("A", "name", ""), "Grüße");

  // Nothing but the settings file is left in the folder.
  int files = 0;
  // The count must be exactly one, so Save leaves no temporary or backup file beside the target.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(PropSaverFile, SaveKeepsTheFilesPermissionsAndLinks) {
  TTempDir dir;
  const std::string real = dir.Write("real.ini", "[A]\r\nx=1\r\n");
  // Owner read and write only, so a save that put a new file with another mode in its place would
  // show up in the permission check at the end.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  const auto link = dir.Path() / "link.ini";
  fs::create_symlink(real, link);

  // Opened through the link: the save must land in real.ini while link.ini stays a symlink.
  TPropSaver s(link.string());
  s.WriteInteger("A", "x", 2);
  s.Save();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(TPropSaver(real).ReadInteger("A", "x", 0), 2);
  // Masking with perms::all drops any bits outside the permission set before the comparison.
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PropSaverFile, SaveToAnUnwritablePlaceRaisesAnErrorNamingTheFile) {
  TTempDir dir;
  // The parent folder does not exist, so no file can be created; false keeps the constructor from
  // trying to load.
  const std::string file = (dir.Path() / "no-such-folder" / "s.ini").string();
  TPropSaver s(file, false);
  s.WriteString("A", "x", "1");
  try {
    s.Save();
    FAIL() << "no error";
  } catch (const ECurvellaError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find(file), std::string::npos) << msg;
    // The message carries both the path and the system's error text for a missing directory.
    EXPECT_NE(msg.find("No such file or directory"), std::string::npos) << msg;
  }
  // A saver with an empty file name refuses to save with the same error type.
  EXPECT_THROW(TPropSaver::CreateEmpty().Save(), ECurvellaError);
}

// A write that fails half way (here: the file size limit, as a full disk would)
// must leave the old settings as they were.
TEST(PropSaverFile, FailedWriteLeavesTheOldFileIntact) {
  TTempDir dir;
  const std::string oldText = "[A]\r\nkeep=me\r\n\r\n";
  const std::string file = dir.Write("s.ini", oldText);

  TPropSaver s(file);
  // 2000 keys of about 100 bytes each give roughly 200 KB of text, far over the 4096-byte limit
  // set below, so the write fails part way.
  for (int i = 0; i < 2000; ++i) s.WriteString("BIG", "Key" + std::to_string(i), std::string(100, 'x'));

  rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered, which lets setrlimit put the old values back afterwards.
  small.rlim_cur = 4096;
  // Ignoring SIGXFSZ turns the oversized write into a failing call instead of a signal that would
  // end the test process.
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  std::string msg;
  try {
    s.Save();
  } catch (const ECurvellaError& e) {
    raised = true;
    msg = e.what();
  }
  // Restored before the checks and before the second Save, which needs the full limit again.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(raised);
  EXPECT_NE(msg.find(file), std::string::npos) << msg;
  // The old text unchanged plus a single file in the folder shows the failed write neither touched
  // the target nor left its temporary file.
  EXPECT_EQ(ReadAll(file), oldText);
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1) << "temporary file left behind";

  s.Save();  // and with room again, it works
  // Key1999 is the last key written, so finding it shows the whole text reached the file.
  EXPECT_EQ(TPropSaver(file).ReadString("BIG", "Key1999", ""), std::string(100, 'x'));
}

// Writing defaults over a settings file that could not be read would lose what
// it held: the load says why, and Save first copies it to NAME.bad beside it.
TEST(PropSaverFile, AFileThatDidNotReadIsKeptAsBadBeforeItIsReplaced) {
  // Each case holds the bytes to store and a piece of text that LoadError must contain.
  struct TCase {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const TCase cases[] = {
      {"zeros after a crash", std::string(4096, '\0'), "Illegal symbol"},
      {"zeros after a section", std::string("[A]\r\nx=1\r\n\0\0\0\0", 14), "Illegal symbol"},
      {"utf-32", std::string("\xFF\xFE\0\0[\0\0\0", 8), "UTF-32"},
      {"entries without a section", "Language=1049\r\n", "no [section] line"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string file = dir.Write("s.ini", c.bytes);
    ::chmod(file.c_str(), 0640);
    // A failed parse raises no exception; the reason is kept in LoadError for the caller.
    TPropSaver s(file);
    EXPECT_NE(s.LoadError().find(c.reason), std::string::npos) << s.LoadError();
    s.WriteInteger("PREFERENCES", "Language", 1033);
    // Save first copies the unread bytes to s.ini.bad, then writes only what memory holds, which
    // is just the one new entry because nothing was loaded.
    s.Save();
    EXPECT_EQ(ReadAll(file + ".bad"), c.bytes);
    struct stat copy {};
    ASSERT_EQ(::stat((file + ".bad").c_str(), &copy), 0);
    // The copy carries the original file's 0640 mode rather than a default one.
    EXPECT_EQ(copy.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadAll(file), "[PREFERENCES]\r\nLanguage=1033\r\n\r\n");
  }

  // The same bytes again use the copy there is; other bytes get a copy of their own.
  TTempDir dir;
  const std::string file = dir.Write("s.ini", "garbage");
  // KeepUnreadableCopy returns the path of the copy; on the same bytes a second call reuses .bad
  // instead of making another copy.
  EXPECT_EQ(KeepUnreadableCopy(file), file + ".bad");
  EXPECT_EQ(KeepUnreadableCopy(file), file + ".bad");
  dir.Write("s.ini", "other garbage");
  // Different bytes with .bad already taken get the next free name, .bad2, and the first copy
  // stays as it was.
  EXPECT_EQ(KeepUnreadableCopy(file), file + ".bad2");
  EXPECT_EQ(ReadAll(file + ".bad"), "garbage");
  EXPECT_EQ(ReadAll(file + ".bad2"), "other garbage");
}

// What cannot be copied aside (a folder, a device, a FIFO) is never written over.
TEST(PropSaverFile, ASettingsNameThatIsNoFileIsNeverOverwritten) {
  struct TCase {
    const char* name;
    // make creates the node inside the temporary folder and returns its path.
    std::function<std::string(const TTempDir&)> make;
    const char* reason;
  };
  const TCase cases[] = {
      {"folder",
       [](const TTempDir& d) {
         // A folder named like the settings file; its load error is the system text for
         // directories, while FIFOs and devices get the saver's own "not a regular file".
         fs::create_directory(d.Path() / "s.ini");
         return (d.Path() / "s.ini").string();
       },
       "Is a directory"},
      {"fifo", [](const TTempDir& d) { return MakeFifo(d.Path(), "s.ini"); }, "not a regular file"},
      {"device", [](const TTempDir& d) { return MakeCharDevice(d.Path(), "s.ini", 1, 5); }, "not a regular file"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string file = c.make(dir);
    // Comparing mode and inode afterwards catches the node being replaced by a new file or
    // changing its type.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    TPropSaver s(file);
    EXPECT_NE(s.LoadError().find(c.reason), std::string::npos) << s.LoadError();
    s.WriteInteger("PREFERENCES", "Language", 1033);
    try {
      s.Save();
      ADD_FAILURE() << "saved";
    } catch (const ECurvellaError& e) {
      // The refusal is reported under its own error name, not as an ordinary failed write.
      EXPECT_EQ(e.ConstName(), "Err_SettingsUnreadable");
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Such a node cannot be copied aside, so no .bad copy is made either.
    EXPECT_FALSE(fs::exists(file + ".bad"));

    // Saved under another name, the text goes out as usual.
    s.SetFileName((dir.Path() / "copy.ini").string());
    // Once the name points elsewhere the same saver saves normally, so the refusal depends on the
    // target and not on the failed load.
    EXPECT_NO_THROW(s.Save());
  }
}

TEST(PropSaverFile, MissingCommentOnlyAndUtf16FilesLoadWithoutError) {
  TTempDir dir;
  // A missing file does not count as a load error.
  const TPropSaver missing((dir.Path() / "none.ini").string());
  EXPECT_EQ(missing.LoadError(), "");

  // Only a comment and a blank line, with no [section] line, yet no error, unlike the
  // entries-without-a-section case above.
  const TPropSaver comments(dir.Write("c.ini", "; nothing yet\r\n\r\n"));
  EXPECT_EQ(comments.LoadError(), "");

  std::string utf16 = "\xFF\xFE";
  // Each ASCII byte is followed by a zero byte, giving the two-bytes-per-character form the loader
  // has to decode.
  for (char ch : std::string("[PREFERENCES]\r\nLanguage=1049\r\n")) utf16 += ch, utf16 += '\0';
  TPropSaver decoded(dir.Write("u.ini", utf16));
  EXPECT_EQ(decoded.LoadError(), "");
  EXPECT_EQ(decoded.ReadInteger("Language", 0), 1049);
  decoded.Save();  // written back as UTF-8
  // The output has no zero bytes and no leading mark: exactly the plain text, plus the blank line
  // that ends every section.
  EXPECT_EQ(ReadAll(decoded.FileName()), "[PREFERENCES]\r\nLanguage=1049\r\n\r\n");
}

/*
 * Checks where SettingsFilePath puts the settings file. An existing curvella.ini beside the
 * executable comes first. Otherwise the path is Curvella/curvella.ini under XDG_CONFIG_HOME or
 * under HOME/.config. When neither variable is usable, the executable's folder is used. The
 * environment comes from a fake lookup, and the third argument decides whether the config folder
 * gets created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/settings/settings_location.h"
#include "support/temp_dir.h"

using namespace curvella;
using curvella::test::TTempDir;

namespace fs = std::filesystem;

namespace {

// An unset name gives nullopt, while a name set to "" gives an empty string, so the tests can tell
// unset from empty.
TEnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace

TEST(SettingsLocation, FileBesideTheExecutableWinsUntilItIsRemoved) {
  TTempDir dir;
  const fs::path exe = dir.Path() / "bin";
  const fs::path xdg = dir.Path() / "config";
  const std::string beside = dir.Write("bin/curvella.ini", "[PREFERENCES]\r\n");
  const auto env = FakeEnv({{"XDG_CONFIG_HOME", xdg.string()}, {"HOME", (dir.Path() / "home").string()}});

  EXPECT_EQ(SettingsFilePath(exe.string(), env), beside);
  EXPECT_FALSE(fs::exists(xdg));

  fs::remove(beside);
  // A program that only reads the settings finds the same file and makes no folder.
  EXPECT_EQ(SettingsFilePath(exe.string(), env, false), (xdg / "Curvella" / "curvella.ini").string());
  EXPECT_FALSE(fs::exists(xdg));
  // With the default third argument the same path comes back, and this time the Curvella folder is
  // created under XDG_CONFIG_HOME.
  EXPECT_EQ(SettingsFilePath(exe.string(), env), (xdg / "Curvella" / "curvella.ini").string());
  EXPECT_TRUE(fs::is_directory(xdg / "Curvella"));
}

TEST(SettingsLocation, HomeConfigWhenXdgIsUnsetEmptyOrRelative) {
  TTempDir dir;
  const std::string exe = (dir.Path() / "bin").string();
  const fs::path home = dir.Path() / "home";
  const std::string expected = (home / ".config" / "Curvella" / "curvella.ini").string();

  EXPECT_EQ(SettingsFilePath(exe, FakeEnv({{"HOME", home.string()}})), expected);
  EXPECT_TRUE(fs::is_directory(home / ".config" / "Curvella"));
  // An empty or a relative XDG_CONFIG_HOME is ignored exactly like an unset one, so the result
  // falls back to HOME/.config.
  EXPECT_EQ(SettingsFilePath(exe, FakeEnv({{"HOME", home.string()}, {"XDG_CONFIG_HOME", ""}})), expected);
  EXPECT_EQ(SettingsFilePath(exe, FakeEnv({{"HOME", home.string()}, {"XDG_CONFIG_HOME", "rel/cfg"}})), expected);
}

TEST(SettingsLocation, WithoutAnyConfigFolderTheFileBesideTheExecutableIsUsed) {
  TTempDir dir;
  const std::string exe = dir.Path().string();
  // With neither HOME nor XDG_CONFIG_HOME set, the path beside the executable is returned even
  // though no file exists there.
  EXPECT_EQ(SettingsFilePath(exe, FakeEnv({})), (dir.Path() / "curvella.ini").string());
}

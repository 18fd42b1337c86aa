// Script files that make graphs: where they are looked for, how their header
// names them and says whether they open a file first. No interpreter needed.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace curvella {

struct TScript {
  std::string FileName;  // full path
  std::string Name;      // "name:" of the header, else the file name without folder and extension
  bool Opener = false;   // "type: opener": the user picks a file the script receives in Param
};

// How much of a script's start is searched for its header.
constexpr size_t kHeaderBytes = 64 * 1024;

// Reads the "type:" and "name:" header lines among the whole lines of the
// file's first kHeaderBytes; keys and the type compare without letter case,
// the name keeps its own. An unreadable file gives the default name and a
// plotter. Control characters of a name become blanks.
TScript ReadScript(const std::string& fileName);
void ParseScriptHeader(std::istream& in, TScript& script);

// Each control character (C0, DEL, C1 in UTF-8) replaced by a blank, so a text
// stays one cell of a tab-separated line.
std::string ReplaceControlChars(std::string text);

// Every "*.py" under each folder at any depth: each folder's full names
// sorted, the folders in the order given. A missing folder adds nothing.
std::vector<TScript> FindScripts(const std::vector<std::string>& folders);

// The user's folder ($XDG_DATA_HOME/Curvella/scripts, ~/.local/share when
// the variable is unset or relative) first, then "scripts" beside the program.
std::vector<std::string> ScriptFolders(const std::string& programDir);

}  // namespace curvella

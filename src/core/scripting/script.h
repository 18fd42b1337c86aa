// Script files that make graphs: where they are looked for, how their header
// names them and says whether they open a file first. No interpreter needed.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace curvella {

struct TScript {
  std::string FileName;  // full path
  std::string Name;      // "name:" of the header, else the file name without folder and extension
  bool Opener = false;   // "type: opener": the user picks a file the script receives in Param
};

// Reads the "type:" and "name:" header lines; keys and the type compare
// without letter case, the name keeps its own. An unreadable file gives the
// default name and a plotter.
TScript ReadScript(const std::string& fileName);
void ParseScriptHeader(std::istream& in, TScript& script);

// Every "*.py" under each folder at any depth: each folder's full names
// sorted, the folders in the order given. A missing folder adds nothing.
std::vector<TScript> FindScripts(const std::vector<std::string>& folders);

// The user's folder ($XDG_DATA_HOME/Curvella/scripts, ~/.local/share when
// the variable is unset or relative) first, then "scripts" beside the program.
std::vector<std::string> ScriptFolders(const std::string& programDir);

}  // namespace curvella

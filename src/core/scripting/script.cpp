/*
 * Finds script files in the script folders and reads the two header lines that name a script and
 * mark it as an opener. ScriptFolders builds the folder list, FindScripts walks it and passes
 * every regular .py file to ReadScript, which starts from the file's stem and lets
 * ParseScriptHeader replace the name and set the opener flag.
 */
#include "core/scripting/script.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace curvella {

namespace fs = std::filesystem;

#ifndef CURVELLA_DATA_FROM_BIN
// Relative to the program's folder: with "/opt/x/bin" it gives "/opt/x/share/curvella/scripts"
// after normalising in ScriptFolders.
#define CURVELLA_DATA_FROM_BIN "../share/curvella"
#endif

namespace {

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(first, last - first + 1);
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::string ReplaceControlChars(std::string text) {
  std::string out;
  out.reserve(text.size());
  // A C1 control is two bytes in UTF-8, 0xC2 then 0x80 to 0x9F, so "a\xC2\x85b" becomes "a b" and
  // the loop skips the second byte.
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      out += ' ';
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      out += ' ';  // U+0080..U+009F
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void ParseScriptHeader(std::istream& in, TScript& script) {
  // Only the start: a script's file may be huge, or one endless line.
  std::string head(kHeaderBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // gcount is what was really read, so a shorter file keeps its whole text.
  head.resize(static_cast<size_t>(in.gcount()));
  // A line cut by the limit is no header line.
  if (head.size() == kHeaderBytes) {
    // With no newline in the whole head, nothing is left, so a first line longer than the limit
    // means no header.
    const size_t end = head.rfind('\n');
    head.resize(end == std::string::npos ? 0 : end + 1);
  }
  std::istringstream lines(head);
  bool haveType = false, haveName = false;
  std::string line;
  // Only the first "type:" and the first "name:" count; the scan stops once both are seen.
  while (!(haveType && haveName) && std::getline(lines, line)) {
    line = Trim(line);
    // substr copes with lines shorter than five characters; "Name: Peaks" gives the key "name:"
    // and the name "Peaks".
    const std::string key = AsciiLower(line.substr(0, 5));
    if (key == "type:" && !haveType) {
      haveType = true;
      script.Opener = AsciiLower(Trim(line.substr(5))) == "opener";
    } else if (key == "name:" && !haveName) {
      haveName = true;
      script.Name = ReplaceControlChars(Trim(line.substr(5)));
    }
  }
}

TScript ReadScript(const std::string& fileName) {
  TScript script;
  script.FileName = fileName;
  // For "/s/peaks.py" this default is "peaks".
  script.Name = ReplaceControlChars(fs::path(fileName).stem().string());
  std::ifstream in(fileName, std::ios::binary);
  if (in) {
    TScript header;
    ParseScriptHeader(in, header);
    script.Opener = header.Opener;
    // "name:" with nothing after it would list the script without a name.
    if (!header.Name.empty()) script.Name = header.Name;
  }
  return script;
}

std::vector<TScript> FindScripts(const std::vector<std::string>& folders) {
  std::vector<TScript> scripts;
  for (const std::string& folder : folders) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code keeps a missing or unreadable folder from throwing; an error stops the walk
    // but keeps the names found so far.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      std::error_code fileEc;
      if (p.extension() == ".py" && it->is_regular_file(fileEc)) names.push_back(p.string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) scripts.push_back(ReadScript(n));
  }
  return scripts;
}

std::vector<std::string> ScriptFolders(const std::string& programDir) {
  std::vector<std::string> folders;
  // The variable counts only when set, non-empty and absolute; without it or HOME there is no user
  // folder.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data && fs::path(data).is_absolute()) {
    folders.push_back((fs::path(data) / "Curvella" / "scripts").string());
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back((fs::path(home) / ".local" / "share" / "Curvella" / "scripts").string());
  }
  // Beside the program in a build tree; under the prefix's share folder when installed.
  const fs::path beside = fs::path(programDir) / "scripts";
  const fs::path installed = (fs::path(programDir) / CURVELLA_DATA_FROM_BIN / "scripts").lexically_normal();
  std::error_code ec;
  // The installed folder is used only when none sits beside the program and it exists; otherwise
  // the folder beside is kept, even if missing.
  folders.push_back((!fs::is_directory(beside, ec) && fs::is_directory(installed, ec) ? installed : beside).string());
  return folders;
}

}  // namespace curvella

// The files of one folder that match a list of masks, for adding a whole folder
// of graphs at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curvella {

// Masks are separated by ";" (blanks around them ignored); an empty text means
// "*.txt;*.dat". Every mask in turn adds the matching plain files of the folder
// (no subfolders, no hidden files: names starting with "."), so a file matching
// two masks is listed twice; the list of full paths is sorted case-insensitively.
std::vector<std::string> ListFolderFiles(const std::string& folder, std::string_view masks);

// "*" any run of characters, "?" one character, letters in any case; "*.*"
// matches every name, with or without a dot.
bool MatchesMask(std::string_view name, std::string_view mask);

inline constexpr std::string_view kDefaultFolderMask = "*.txt;*.dat";

}  // namespace curvella

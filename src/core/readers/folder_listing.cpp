/*
 * Lists the plain, non-hidden files of one folder that match semicolon-separated wildcard masks,
 * as full paths. ListFolderFiles reads the folder once into a name list, then runs every mask over
 * the whole list with MatchesMask. The result is therefore grouped by mask until the final stable
 * case-insensitive sort, and a name matched by two masks appears twice. A folder that cannot be
 * read yields whatever was gathered before the error, often nothing, and never throws.
 */
#include "core/readers/folder_listing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace curvella {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Shorter name first when one is a case-insensitive prefix of the other, so "ab" sorts before
// "AbC"; names equal apart from case keep their listing order under stable_sort.
bool LessNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") return true;
  // Greedy match with one backtrack point: linear for masks with a single "*".
  size_t n = 0, m = 0, starN = std::string_view::npos, starM = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starM = ++m;
      starN = n;
    } else if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n;
      ++m;
    } else if (starN != std::string_view::npos) {
      m = starM;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::vector<std::string> ListFolderFiles(const std::string& folder, std::string_view masks) {
  if (Trim(masks).empty()) masks = kDefaultFolderMask;
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads end the loop on a missing or unreadable folder instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // Entries whose type cannot be read are skipped like folders.
    if (!it->is_regular_file(fileEc)) continue;
    const std::string name = it->path().filename().string();
    if (!name.empty() && name.front() != '.') names.push_back(name);
  }
  std::vector<std::string> result;
  size_t start = 0;
  // Using <= also handles the piece after the last ";"; empty pieces, as in "a;;b", add nothing.
  while (start <= masks.size()) {
    size_t stop = masks.find(';', start);
    if (stop == std::string_view::npos) stop = masks.size();
    const std::string_view mask = Trim(masks.substr(start, stop - start));
    if (!mask.empty())
      for (const auto& name : names)
        if (MatchesMask(name, mask)) result.push_back((fs::path(folder) / name).string());
    start = stop + 1;
  }
  std::stable_sort(result.begin(), result.end(), LessNoCase);
  return result;
}

}  // namespace curvella

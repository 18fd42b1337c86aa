/*
 * Settles the name a file is saved under after a save dialog: an extension test that ignores
 * letter case, a default extension appended when none of the known ones matches, and a check for
 * whether the name that changed must be asked about again because a file already exists there.
 */
#include "core/base/save_name.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

namespace curvella {

bool HasExtension(std::string_view fileName, std::string_view ext) {
  // The name must be longer than the extension, so a bare ".cprj" does not count as having one.
  if (fileName.size() <= ext.size()) return false;
  const std::string tail(fileName.substr(fileName.size() - ext.size()));
  return strcasecmp(tail.c_str(), std::string(ext).c_str()) == 0;
}

std::string WithKnownExtension(const std::string& chosen, std::initializer_list<std::string_view> known,
                               std::string_view add) {
  for (std::string_view ext : known)
    if (HasExtension(chosen, ext)) return chosen;
  return chosen + std::string(add);
}

bool ReplaceQuestionNeeded(const std::string& chosen, const std::string& final) {
  std::error_code ec;
  // symlink_status does not follow a link, so a dangling link at final still counts as existing;
  // with ec a failing lookup gives false instead of throwing.
  return final != chosen && std::filesystem::exists(std::filesystem::symlink_status(final, ec));
}

}  // namespace curvella

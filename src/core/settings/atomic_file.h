// Replacing a file so that a failed write never destroys the old one: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace curvella {

// Raises ECurvellaError with the file name and the system's message on failure;
// the old file is then left as it was. A symbolic link keeps pointing to the
// replaced file, and the file's permissions are kept.
void ReplaceFileContents(const std::string& fileName, std::string_view bytes);

}  // namespace curvella

// Reading the program's own sources in tests that check texts against them.
#pragma once

#include <filesystem>
#include <string>

namespace curvella::test {

std::string ReadSourceText(const std::filesystem::path& path);
// A C++ string literal's body as the program sees it (\n, \r, \t, \0, \xHH, \\ and \").
std::string UnescapeLiteral(const std::string& body);

}  // namespace curvella::test

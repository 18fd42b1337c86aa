/*
 * Reads a file's bytes unchanged, and turns the escapes in a string literal's body into the
 * characters they stand for.
 */
#include "support/source_text.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace curvella::test {

std::string ReadSourceText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string UnescapeLiteral(const std::string& body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    // A lone backslash at the very end is kept as it is.
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    const char c = body[++i];
    if (c == 'n') out += '\n';
    else if (c == 'r') out += '\r';
    else if (c == 't') out += '\t';
    else if (c == '0') out += '\0';
    else if (c == 'x') {
      std::string hex;
      while (hex.size() < 2 && i + 1 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1])))
        hex += body[++i];
      out += static_cast<char>(hex.empty() ? 0 : std::stoi(hex, nullptr, 16));
    } else out += c;
  }
  return out;
}

}  // namespace curvella::test

/*
 * Creates a folder with a random name under the system temporary directory and removes it with its
 * contents on destruction; Write and ReadAll move bytes in and out unchanged.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace curvella::test {

TTempDir::TTempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the name already exists, so another random name is tried,
  // up to 100 times.
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("curvella-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) {
      m_path = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_path, ec);
}

std::string TTempDir::Write(const std::string& name, const std::string& bytes) const {
  const auto p = m_path / name;
  // Creates any folders named in name first, so "a/b.txt" creates "a".
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
  return p.string();
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace curvella::test

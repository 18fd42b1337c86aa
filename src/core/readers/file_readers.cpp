#include "core/readers/file_readers.h"

#include <algorithm>
#include <cctype>

namespace curvella {

namespace {
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}
}  // namespace

void TFileReaders::Register(const TReaderClass* cls) { m_classes.push_back(cls); }

const TReaderClass* TFileReaders::Fallback() const {
  if (m_fallback) return m_fallback;
  return m_classes.empty() ? nullptr : m_classes.front();
}

const TReaderClass* TFileReaders::ReaderForFile(const std::string& fileName) const {
  const auto slash = fileName.find_last_of("/\\");
  const auto dot = fileName.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const std::string ext = fileName.substr(dot + 1);
    std::vector<std::string> exts;
    for (const TReaderClass* cls : m_classes) {
      exts.clear();
      cls->GetFileExts(exts);
      for (const auto& e : exts)
        if (EqualNoCase(e, ext)) return cls;
    }
  }
  return Fallback();
}

}  // namespace curvella

// The registry of file reader classes, in registration order: builds the
// open-dialog filter and picks a reader by filter line or by file extension.
#pragma once

#include <string>
#include <vector>

#include "core/readers/data_reader.h"

namespace curvella {

class TFileReaders {
public:
  void Register(const TReaderClass* cls);
  size_t Count() const { return m_classes.size(); }
  const TReaderClass* Readers(size_t index) const { return m_classes.at(index); }

  // The reader used when no registered class claims an extension
  // (the first registered class unless set otherwise).
  void SetFallback(const TReaderClass* cls) { m_fallback = cls; }
  const TReaderClass* Fallback() const;

  // The class claiming the file's extension (case-insensitive); Fallback() when none does.
  const TReaderClass* ReaderForFile(const std::string& fileName) const;

private:
  std::vector<const TReaderClass*> m_classes;
  const TReaderClass* m_fallback = nullptr;
};

}  // namespace curvella

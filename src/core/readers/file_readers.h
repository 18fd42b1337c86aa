// The registry of file reader classes, in registration order: builds the
// open-dialog filter and picks a reader by filter line or by file extension.
// It also hands the application's reader settings to the readers it creates.
#pragma once

#include <memory>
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

  // One dialog filter line: "Text files (*.TXT)|*.TXT|"; Class is null for "All files".
  struct TFilterLine {
    std::string Text;
    const TReaderClass* Class;
  };
  std::vector<TFilterLine> FilterLines() const;
  // All filter lines joined, "All files|*.*" last.
  std::string FileFilter() const;
  // The class of the 1-based filter line chosen in the dialog; null for
  // "All files" and for indexes outside the list.
  const TReaderClass* ReaderForFilter(size_t filterIndex) const;

  // The settings given to every reader this registry creates; the object must
  // outlive the registry. Without one, readers get the defaults.
  void SetSettings(const TReaderSettings* settings) { m_settings = settings; }
  const TReaderSettings& Settings() const { return m_settings ? *m_settings : TReaderSettings::Defaults(); }
  std::unique_ptr<TDataReader> CreateReader(const TReaderClass* cls, TGraphAppendParams& params) const {
    return cls->Create(params, &Settings());
  }

private:
  std::vector<const TReaderClass*> m_classes;
  const TReaderClass* m_fallback = nullptr;
  const TReaderSettings* m_settings = nullptr;
};

// The program's readers in their order: delimited text, analyser traces, Ocean
// Optics, Dagatron; delimited text is the fallback.
void RegisterStandardReaders(TFileReaders& readers);

}  // namespace curvella

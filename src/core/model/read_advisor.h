// A second opinion on files read into graphs: after a failed read the program
// may know which reader setting would have read the file and offer to change
// it; after a read it may point out that the values could mean something else.
#pragma once

#include <exception>
#include <string>

#include "core/model/append_params.h"

namespace curvella {

class TGraph;
struct TReaderClass;

class IReadAdvisor {
public:
  virtual ~IReadAdvisor() = default;
  // Text added to the error message; empty when there is nothing to say.
  virtual std::string Advice(const std::string& fileName, const TReaderClass* readerClass,
                             const std::exception& error) = 0;
  // Whether the program can offer to open its settings (curvella-cli cannot).
  virtual bool CanOpenSettings() const { return true; }
  // The user accepted the offer to change the settings.
  virtual void OpenSettings() = 0;
  // A file has been read into the graph; report: what the reader left out.
  virtual void GraphRead(const std::string& fileName, const TReaderClass* readerClass, const TGraph& graph,
                         const TGraphAppendParams::TReadReport& report) = 0;
};

}  // namespace curvella

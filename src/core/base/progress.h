// Long work (reading big files, loading and saving big projects) tells how far
// it got; the desktop program shows that with a Cancel button, the console
// program passes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace curvella {

// Raised from IProgress::Step once the user asked to stop. It is deliberately
// not a std::exception: handlers that report a failed item and go on with the
// next one must let it through, and the place that started the work drops it
// without a message.
class ECancelled {};

class IProgress {
public:
  virtual ~IProgress() = default;
  // A stage of the work begins: a text for the user and the stage's total in any unit.
  virtual void Start(const std::string& text, std::uint64_t total) = 0;
  // How much of the stage is done. May raise ECancelled.
  virtual void Step(std::uint64_t done) = 0;
  // After a cancel, while work on another thread is being stopped: the text
  // says what is waited for; the desktop program stays responsive. Never raises.
  virtual void Wait(const std::string& text) { (void)text; }
};

}  // namespace curvella

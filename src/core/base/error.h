// The program's own exception: built from a text-table constant, so its message
// is already translated, and it remembers which constant it came from.
#pragma once

#include <stdexcept>
#include <string>

#include "core/base/texts.h"

namespace curvella {

class ECurvellaError : public std::runtime_error {
public:
  explicit ECurvellaError(std::string_view constName);
  ECurvellaError(std::string_view constName, const TFmtArgs& args);

  // An error with a message that is not from the text table (platform texts,
  // internal checks). ConstName() is empty.
  static ECurvellaError Plain(std::string message);

  const std::string& ConstName() const { return m_constName; }

private:
  struct TPlainTag {};
  ECurvellaError(TPlainTag, std::string message);
  std::string m_constName;
};

// Floating-point fault (division by zero, invalid operation, overflow).
class EMathError : public ECurvellaError {
public:
  using ECurvellaError::ECurvellaError;
  explicit EMathError(const ECurvellaError& e) : ECurvellaError(e) {}
};

}  // namespace curvella

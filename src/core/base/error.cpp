#include "core/base/error.h"

namespace curvella {

ECurvellaError::ECurvellaError(std::string_view constName)
    : std::runtime_error(Txt(constName)), m_constName(constName) {}

ECurvellaError::ECurvellaError(std::string_view constName, const TFmtArgs& args)
    : std::runtime_error(TxtFmt(constName, args)), m_constName(constName) {}

ECurvellaError::ECurvellaError(std::string message, std::string constName)
    : std::runtime_error(std::move(message)), m_constName(std::move(constName)) {}

ECurvellaError ECurvellaError::Plain(std::string message) { return ECurvellaError(std::move(message), std::string()); }

}  // namespace curvella

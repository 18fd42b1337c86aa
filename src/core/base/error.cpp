/*
 * Builds error messages. The table constructors translate the constant through Txt or TxtFmt and
 * keep its name. Plain stores its message as given and leaves no constant name.
 */
#include "core/base/error.h"

namespace curvella {

ECurvellaError::ECurvellaError(std::string_view constName)
    : std::runtime_error(Txt(constName)), m_constName(constName) {}

ECurvellaError::ECurvellaError(std::string_view constName, const TFmtArgs& args)
    : std::runtime_error(TxtFmt(constName, args)), m_constName(constName) {}

ECurvellaError::ECurvellaError(TPlainTag, std::string message) : std::runtime_error(std::move(message)) {}

ECurvellaError ECurvellaError::Plain(std::string message) { return ECurvellaError(TPlainTag{}, std::move(message)); }

}  // namespace curvella

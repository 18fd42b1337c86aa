// The questions and error boxes that model operations raise. The desktop
// program shows real boxes; the command-line tool and tests answer themselves.
#pragma once

#include <optional>
#include <string>

namespace curvella {

class IUserPrompts {
public:
  virtual ~IUserPrompts() = default;
  // A Yes/No question with the question icon; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // An input box; nullopt when cancelled.
  virtual std::optional<std::string> InputText(const std::string& prompt, const std::string& initial) = 0;
};

}  // namespace curvella

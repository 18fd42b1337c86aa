// The name a file is saved under after a save dialog: the chosen filter's
// extension is added to a name that has none of the dialog's extensions, and
// a name that changed so must be asked about again before an old file goes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace curvella {

// True when the name ends in ext (".cprj") in any letter case.
bool HasExtension(std::string_view fileName, std::string_view ext);
// chosen as it is when it ends in one of known, else chosen + add.
std::string WithKnownExtension(const std::string& chosen, std::initializer_list<std::string_view> known,
                               std::string_view add);
// The dialog asked about overwriting `chosen`; `final` needs its own question
// when it is another name and such a file exists.
bool ReplaceQuestionNeeded(const std::string& chosen, const std::string& final);

}  // namespace curvella

// The project loader on arbitrary bytes, as a plain file and as a compressed one
// (the first byte chooses): it must fail cleanly or load, never crash.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "core/base/error.h"
#include "core/model/plots.h"
#include "core/model/project_file.h"
#include "core/model/user_prompts.h"
#include "core/undo/history.h"

namespace {
struct TQuietPrompts : curvella::IUserPrompts {
  bool AskYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override {}
  std::optional<std::string> InputText(const std::string&, const std::string&) override { return std::nullopt; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool compressed = data[0] & 1;
  static const std::string file = "/tmp/curvella-fuzz-project-" + std::to_string(::getpid());
  {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  curvella::TKavHistory history;
  TQuietPrompts prompts;
  curvella::TPlots plots(curvella::TModelServices{&history, &prompts, nullptr, nullptr});
  try {
    curvella::LoadProject(plots, file, compressed);
  } catch (const curvella::ECurvellaError&) {
  }
  return 0;
}

// curvella-cli: runs console commands against a project without a display.
// The command engine is not there yet; until it is, the tool says so.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("curvella-cli 0.1.0");
      return 0;
    }
  }
  std::fputs("curvella-cli: console commands are not available yet.\n", stderr);
  return 2;
}

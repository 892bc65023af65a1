// sfxgen <output dir>: synthesises every game sound into the folder as 16-bit
// WAV files plus manifest.json. Run by the build.
#include <chrono>
#include <cstdio>

#include "tools/sfxgen/sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sfxgen <output dir>\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto clips = hw::sfx::GenerateAll();
  std::string error;
  if (!hw::sfx::WriteClips(argv[1], clips, &error)) {
    std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
    return 1;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("sfxgen: %zu clips written to %s in %.0f ms\n", clips.size(), argv[1], ms);
  return 0;
}

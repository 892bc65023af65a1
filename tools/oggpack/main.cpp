// oggpack <generated audio dir> <output dir>: the generated sounds as Ogg Vorbis
// with their manifest, for the browser build. Run by the build (target hw_web_audio).
#include <cstdio>
#include <string>

#include "tools/oggpack/ogg_encode.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: oggpack <generated audio dir> <output dir>\n");
    return 2;
  }
  std::string error;
  // Quality 0.3 (about 100 kbit/s for these sounds): no audible loss on effects and music.
  if (!hw::oggpack::PackFolder(argv[1], argv[2], 0.3f, &error)) {
    std::fprintf(stderr, "oggpack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The word table reader.
#include <string>
#include <string_view>

#include "engine/l10n/word_table.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hw::l10n::WordTable table;
  std::string error;
  const bool ok = table.Parse(text, "words.tsv", &error);
  hw::fuzz::FuzzCheck(ok || error.rfind("words.tsv", 0) == 0, "an error names the file");
  hw::fuzz::FuzzCheck(ok || table.Size() == 0, "a refused table leaves nothing behind");
  // Reading every language of a few names must be safe whatever was loaded.
  for (int language = -1; language < 40; ++language) {
    (void)table.Text("PLAY", language);
    (void)table.HasColumn(language);
  }
  return 0;
}

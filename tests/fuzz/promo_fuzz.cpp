// The promotion record reader and the array reader take any text.
#include <string_view>

#include "game/ads/json_helper.h"
#include "game/ads/promo.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hw::Promo promo;
  // The sentinel title shows whether ReadPromo wrote to the record before turning the text down;
  // on a Record result the title is not looked at, since a real record may replace it.
  promo.promo_title = "kept";
  const hw::PromoRead read = hw::ReadPromo(text, &promo);
  hw::fuzz::FuzzCheck(read == hw::PromoRead::Record || promo.promo_title == "kept",
                      "a text that is not a record leaves the record alone");
  (void)hw::JsonHelper::FromJson(text);
  return 0;
}

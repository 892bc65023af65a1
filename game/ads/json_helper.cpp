/*
 * Parses the wrapped text without exceptions and converts its elements through ReadPromoValue, all
 * or nothing.
 */
#include "game/ads/json_helper.h"

#include <nlohmann/json.hpp>

namespace hw {

std::optional<std::vector<Promo>> JsonHelper::FromJson(std::string_view json) {
  std::string wrapped;
  // The wrapper adds 10 characters, 9 before the text and 1 after, so 12 is enough.
  wrapped.reserve(json.size() + 12);
  wrapped.append("{\"array\":").append(json).append("}");
  const nlohmann::json value = nlohmann::json::parse(wrapped, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  auto it = value.find("array");
  if (it == value.end() || !it->is_array()) return std::nullopt;
  std::vector<Promo> records;
  records.reserve(it->size());
  for (const auto& element : *it) {
    Promo p;
    // One malformed element discards the records already read; [null] gives one default Promo.
    if (ReadPromoValue(element, &p) == PromoRead::Malformed) return std::nullopt;
    records.push_back(std::move(p));
  }
  return records;
}

}  // namespace hw

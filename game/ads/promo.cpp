/*
 * Reads a promotion record in two steps: ReadPromo parses the text without exceptions, then
 * ReadPromoValue checks the value and reads its fields. The field readers leave their output alone
 * when a key is missing or null, so the defaults of Promo remain. The record is built in a local
 * and moved out only once all fields have passed, so a malformed one never leaves the caller's
 * Promo half filled.
 */
#include "game/ads/promo.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace hw {

namespace {

// Null reads as empty; a value of another type is a fault.
bool ReadString(const nlohmann::json& obj, const char* key, std::string* out) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

bool ReadInt32(const nlohmann::json& obj, const char* key, int* out) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  // is_number_integer is also true for unsigned values, so these are tested first. 3000000000
  // exceeds the int maximum of 2147483647 and fails instead of wrapping.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    *out = static_cast<int>(v);
    return true;
  }
  if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    *out = static_cast<int>(v);
    return true;
  }
  // Strings and fractions end here; even 1.0 is refused, because it parses as a float.
  return false;
}

}  // namespace

PromoRead ReadPromoValue(const nlohmann::json& value, Promo* out) {
  if (value.is_null()) return PromoRead::NoRecord;
  if (!value.is_object()) return PromoRead::Malformed;
  Promo p;
  const bool ok = ReadInt32(value, "id", &p.id) && ReadString(value, "promo_title", &p.promo_title) &&
                  ReadString(value, "promo_thumbnail", &p.promo_thumbnail) &&
                  ReadString(value, "promo_link", &p.promo_link) &&
                  ReadString(value, "active_game", &p.active_game) &&
                  ReadString(value, "created_at", &p.created_at) && ReadString(value, "updated_at", &p.updated_at);
  if (!ok) return PromoRead::Malformed;
  // A null out only checks the value.
  if (out) *out = std::move(p);
  return PromoRead::Record;
}

PromoRead ReadPromo(std::string_view text, Promo* out) {
  const nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return PromoRead::Malformed;
  return ReadPromoValue(value, out);
}

}  // namespace hw

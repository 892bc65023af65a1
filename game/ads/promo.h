#pragma once
// The promotion record the promotion server answers with, read by field names:
// other keys are ignored, missing ones stay empty. A present key of the wrong
// JSON type makes the whole text malformed (as a parse error would).
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace hw {

struct Promo {
  int id = 0;
  std::string promo_title;
  std::string promo_thumbnail;
  std::string promo_link;
  std::string active_game;
  std::string created_at;
  std::string updated_at;
};

enum class PromoRead {
  Record,     // *out holds the record
  NoRecord,   // the text is JSON null
  Malformed,  // not JSON, not an object, or a field of the wrong type
};

PromoRead ReadPromo(std::string_view text, Promo* out);
// One record from an already parsed value (an object; null gives NoRecord).
PromoRead ReadPromoValue(const nlohmann::json& value, Promo* out);

}  // namespace hw

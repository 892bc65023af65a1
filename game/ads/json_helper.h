#pragma once
// Reads a JSON array of records with the same reader the single records use:
// the text is wrapped as {"array": <text>} and the wrapper's one field read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/promo.h"

namespace hw {

class JsonHelper {
 public:
  // The records, or nothing when the text is not an array of well-formed records
  // (a null element reads as an empty record, as a missing one would).
  static std::optional<std::vector<Promo>> FromJson(std::string_view json);
};

}  // namespace hw

#pragma once
// UTF-8 to code points; a malformed sequence becomes U+FFFD, one per bad byte.
#include <cstdint>
#include <string_view>
#include <vector>

namespace hw::text {

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out);

}  // namespace hw::text

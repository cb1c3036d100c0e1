// Standard Base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /", "=" padding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// The padded Base64 text of any bytes.
std::string Base64Encode(std::string_view bytes);

// Strict decoding: the length must be a multiple of 4, every character must
// be in the alphabet, "=" may only close the text (one or two of them) and the
// bits the padding leaves over must be zero. No whitespace is skipped. On
// failure returns nothing and, when `why` is given, says what was wrong.
std::optional<std::string> Base64Decode(std::string_view text, std::string* why = nullptr);

} // namespace common

// The commands' shared parsing of argument values: whole words only, so that "12x" or " 12"
// is a bad argument rather than 12.
#pragma once

#include <charconv>
#include <string>
#include <system_error>

// The whole of `text` as a number of type T; false (value unspecified) otherwise.
template <class T> bool ParseNumber(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" in pixels, each side between `min` and 8192.
inline bool ParseSize(const std::string& text, int& w, int& h, int min = 16) {
    const auto x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) &&
           ParseNumber(text.substr(x + 1), h) && w >= min && h >= min && w <= 8192 && h <= 8192;
}

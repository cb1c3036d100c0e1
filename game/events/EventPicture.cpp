/*
 * Converts between encoded picture bytes and the RGBA buffer of an EventTexture, using the stb
 * libraries in memory without touching files. Both directions work with four bytes per pixel, so a
 * decoded texture can be passed straight to EncodeJpeg.
 */
#include "game/events/EventPicture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>

std::optional<EventTexture> EventPicture::Decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    // stb takes the length as an int, which is why input above INT_MAX was turned away first.
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: a hostile size is refused before any pixel memory is taken.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > MaxSide || height > MaxSide)
        return std::nullopt;
    // The final 4 forces RGBA output whatever the file holds, so the buffer is width * height * 4
    // bytes; at the 4096 limit that is 67,108,864 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels)
        return std::nullopt;
    EventTexture texture;
    texture.Width = width;
    texture.Height = height;
    texture.Rgba.assign(pixels,
                        pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // stb allocated the pixels, so they go back through its own free function once copied.
    stbi_image_free(pixels);
    return texture;
}

std::string EventPicture::EncodeJpeg(const EventTexture& texture, int quality) {
    if (texture.Width <= 0 || texture.Height <= 0 ||
        texture.Rgba.size() !=
            static_cast<std::size_t>(texture.Width) * static_cast<std::size_t>(texture.Height) * 4)
        return {};
    std::string out;
    // stb hands over the JPEG in pieces, and each one is appended to the string passed as context.
    auto write = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_jpg_to_func(write, &out, texture.Width, texture.Height, 4, texture.Rgba.data(), quality))
        return {};
    return out;
}

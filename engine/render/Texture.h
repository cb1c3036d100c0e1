// A 2D RGBA8 texture: decoded from PNG or JPEG (stb_image), or made from pixels in
// memory. The pixels stay on the CPU and go to the GPU on first use (and again after
// SetPixels or when the GL context was made anew), so textures can be loaded and
// inspected with no GL context at all.
//
// Pixel rows are stored top row first, as in image files; texture coordinate (0, 0)
// is the image's bottom-left corner and (1, 1) its top-right corner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear, Trilinear };

class Texture {
public:
    // `rgba` holds width * height * 4 bytes, top row first. Sizes must be positive and
    // the data long enough (std::invalid_argument otherwise).
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromRGBA(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name = {});
    // One colour, width x height pixels.
    static std::shared_ptr<Texture> Solid(const glm::vec4& colour, int width = 1, int height = 1);
    // A PNG or JPEG file. nullptr and a message in `error` when the file is missing or
    // not an image stb_image can read.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
    // A PNG or JPEG file's bytes already in memory (downloaded pictures).
    static std::shared_ptr<Texture> Decode(const void* data, std::size_t size, std::string* error = nullptr,
                                           std::string name = {});
    // Shared 1x1 textures used where a material has no texture of its own.
    static const std::shared_ptr<Texture>& White();
    static const std::shared_ptr<Texture>& Black();
    // A soft round spot, opaque black in the middle fading to transparent at the rim
    // (alpha only matters): the default picture of blob shadows.
    static const std::shared_ptr<Texture>& BlobSpot();

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // The pixel at column x, row y (row 0 is the top of the image), each channel 0..255.
    glm::u8vec4 GetPixel(int x, int y) const;
    // Replaces the pixels (same size rule as the constructor); uploaded again on next use.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;

    // Binds to texture unit `unit`, uploading first when needed. Needs a loaded GL.
    void Bind(int unit);
    // GL name of the texture in the current context (0 when not uploaded there).
    unsigned glName() const;

private:
    void Upload();

    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    unsigned m_glName = 0;
    std::uint32_t m_generation = 0;
    bool m_dirty = true;
    TextureWrap m_uploadedWrap = TextureWrap::Repeat;
    TextureFilter m_uploadedFilter = TextureFilter::Bilinear;
};

} // namespace engine

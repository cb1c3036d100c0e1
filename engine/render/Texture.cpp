/*
 * Keeps images as RGBA bytes, top row first, and copies them to a GL texture when they are needed
 * for drawing. The factory functions end in the constructor and SetPixels(), which checks the data
 * and marks it dirty without touching GL. Bind() then calls Upload() if the pixels, wrap, filter
 * or GL context have changed since the last upload. Because the bytes stay in memory, the texture
 * can be made again in a new context.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image.h>

#include "engine/render/Gl.h"

namespace engine {

namespace {

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and then 128, while 1.7 becomes 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The sign test comes first, since a negative size cast to size_t would turn huge. Extra bytes are
// accepted: a 2 x 2 image needs at least 16.
void CheckSize(int width, int height, std::size_t bytes) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("texture size must be positive");
    if (bytes < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("texture pixel data shorter than width * height * 4");
}

} // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : m_name(std::move(name)) {
    SetPixels(width, height, std::move(rgba));
}

// The name is deleted only in the context that made it; elsewhere the same number could belong to
// another texture.
Texture::~Texture() {
    if (m_glName && gl::IsCurrent(m_generation))
        gl::DeleteTextures(1, &m_glName);
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, std::vector<std::uint8_t> rgba,
                                           std::string name) {
    return std::make_shared<Texture>(width, height, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(const glm::vec4& c, int width, int height) {
    // Tested before the vector is sized, because the constructor's own check would come too late
    // for a negative value.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("texture size must be positive");
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
    return FromRGBA(width, height, std::move(px));
}

std::shared_ptr<Texture> Texture::Decode(const void* data, std::size_t size, std::string* error,
                                         std::string name) {
    // stb takes the length as an int, so larger buffers are refused before the cast.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        if (error)
            *error = "no image data";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds, so the w * h * 4 copy below
    // fits grey and RGB images too.
    stbi_uc* px = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h,
                                        &channels, 4);
    if (!px) {
        if (error)
            *error = std::string("not a readable PNG or JPEG image: ") + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return FromRGBA(w, h, std::move(rgba), std::move(name));
}

// Works like Decode() but reads from a file, and the path becomes the texture's name.
std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!px) {
        if (error)
            *error = "cannot load image \"" + path + "\": " + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return FromRGBA(w, h, std::move(rgba), path);
}

// One shared instance, made at the first call; changing its pixels, wrap or filter affects
// everyone who uses it.
const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> t = Solid(glm::vec4(1.0f));
    return t;
}

// Black with full alpha, so it is opaque rather than invisible when blended.
const std::shared_ptr<Texture>& Texture::Black() {
    static const std::shared_ptr<Texture> t = Solid(glm::vec4(0, 0, 0, 1));
    return t;
}

const std::shared_ptr<Texture>& Texture::BlobSpot() {
    static const std::shared_ptr<Texture> t = [] {
        constexpr int n = 64;
        // Colour stays 0 throughout; only the alpha byte is filled in below.
        std::vector<std::uint8_t> px(n * n * 4, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half moves the sample to the pixel centre, which keeps the spot symmetric: x
                // = 0 gives -0.984 and x = 63 gives +0.984.
                const float dx = (x + 0.5f) / n * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / n * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // a is 1 up to radius 0.35 and falls to 0 at radius 1; the corners lie beyond 1
                // and are clamped to 0. At r = 0.8375, a is 0.25, and the smoothing turns it into
                // 0.156, stored as 40.
                const float a = 1.0f - std::clamp((r - 0.35f) / 0.65f, 0.0f, 1.0f);
                px[(y * n + x) * 4 + 3] = ToByte(a * a * (3.0f - 2.0f * a)); // smooth rim
            }
        auto tex = FromRGBA(n, n, std::move(px), "BlobSpot");
        // With repeat, filtering at the border would blend in texels from the opposite side.
        tex->wrap = TextureWrap::Clamp;
        return tex;
    }();
    return t;
}

// Coordinates outside the image read the nearest edge pixel: in a 64 x 64 texture (-5, 70) reads
// (0, 63), in the bottom row.
glm::u8vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Throws before any member changes, so a rejected call leaves the old image intact.
    CheckSize(width, height, rgba.size());
    // Trims surplus bytes so that m_pixels is exactly width * height * 4 long, which Upload()
    // relies on when it sizes its flipped copy.
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_dirty = true;
}

// Gives 0 until the texture has been uploaded in the current context.
unsigned Texture::glName() const {
    return gl::IsCurrent(m_generation) ? m_glName : 0;
}

void Texture::Upload() {
    // The old name died with its context, so it is forgotten, not deleted, and the pixels must be
    // sent again.
    if (!gl::IsCurrent(m_generation)) {
        m_glName = 0;
        gl::GenTextures(1, &m_glName);
        m_generation = gl::ContextGeneration();
        m_dirty = true;
    }
    // Binds on whichever unit is active; Bind() selects the unit before calling.
    gl::BindTexture(GL_TEXTURE_2D, m_glName);
    if (m_dirty) {
        // GL's first row is the bottom one.
        std::vector<std::uint8_t> flipped(m_pixels.size());
        const std::size_t row = static_cast<std::size_t>(m_width) * 4;
        // With three rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        for (int y = 0; y < m_height; ++y)
            std::copy_n(&m_pixels[y * row], row, &flipped[(m_height - 1 - y) * row]);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       flipped.data());
        m_dirty = false;
        // No real filter equals -1, so the block below runs even if the settings are unchanged. It
        // gives a new texture its parameters and rebuilds mipmaps from the new pixels.
        m_uploadedFilter = static_cast<TextureFilter>(-1); // force the parameters below
    }
    if (m_uploadedWrap != wrap || m_uploadedFilter != filter) {
        const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        GLint minF = GL_LINEAR, magF = GL_LINEAR;
        if (filter == TextureFilter::Point)
            minF = magF = GL_NEAREST;
        else if (filter == TextureFilter::Trilinear) {
            // Mipmaps are derived from the base level, so this has to follow TexImage2D.
            gl::GenerateMipmap(GL_TEXTURE_2D);
            minF = GL_LINEAR_MIPMAP_LINEAR;
        }
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
        m_uploadedWrap = wrap;
        m_uploadedFilter = filter;
    }
}

void Texture::Bind(int unit) {
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    if (m_dirty || !gl::IsCurrent(m_generation) || m_uploadedWrap != wrap || m_uploadedFilter != filter)
        Upload();
    else
        gl::BindTexture(GL_TEXTURE_2D, m_glName);
}

} // namespace engine

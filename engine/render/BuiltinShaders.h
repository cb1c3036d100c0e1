// The shaders every scene can use without content: built on first request by
// Shader::Find. Internal to engine/render.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Shader;

// "Lit", "Unlit", "Sky", "BlobShadow", and the image effects "ImageEffect/Copy",
// "ImageEffect/ColorCorrection", "ImageEffect/Blur", "ImageEffect/MotionBlur";
// nullptr for other names.
std::shared_ptr<Shader> MakeBuiltinShader(std::string_view name);
const char* BuiltinStandardVertex();
const char* BuiltinFogFunction();

} // namespace engine

/*
 * Defines the GL function pointers and fills them through a lookup the caller supplies. The
 * version and renderer strings stay empty until Load succeeds. A generation counter, advanced by
 * loading and unloading alike, lets holders of GL objects tell whether their context is still
 * current.
 */
#include "engine/render/Gl.h"

namespace engine::gl {

#define MC_GL_DEFINE(name, NAME) PFNGL##NAME##PROC name = nullptr;
MC_GL_FUNCTIONS(MC_GL_DEFINE)
#undef MC_GL_DEFINE

namespace {
bool s_loaded = false;
std::uint32_t s_generation = 0;
} // namespace

bool Load(GetProcAddressFn getProc, std::string* error) {
    s_loaded = false;
    if (!getProc) {
        if (error)
            *error = "no GL loader given";
        return false;
    }
    std::string missing;
// An absent function does not stop the loading, so the error lists all missing names, separated by
// spaces.
#define MC_GL_LOAD(name, NAME)                                                                               \
    name = reinterpret_cast<PFNGL##NAME##PROC>(getProc("gl" #name));                                         \
    if (!(name))                                                                                             \
        missing += (missing.empty() ? "gl" #name : " gl" #name);
    MC_GL_FUNCTIONS(MC_GL_LOAD)
#undef MC_GL_LOAD
    if (!missing.empty()) {
        if (error)
            *error = "missing GL functions: " + missing;
        return false;
    }
    s_loaded = true;
    ++s_generation;
    return true;
}

void Unload() {
    // From 0, Load, Unload, Load gives 1, 2, 3; a repeated Unload changes nothing.
    if (s_loaded)
        ++s_generation; // objects of the dying context must not be touched again
    s_loaded = false;
}

bool IsLoaded() {
    return s_loaded;
}

std::uint32_t ContextGeneration() {
    return s_generation;
}

static std::string Str(GLenum which) {
    // GetString may still be a null pointer before a load.
    if (!s_loaded)
        return {};
    const GLubyte* s = GetString(which);
    return s ? reinterpret_cast<const char*>(s) : "";
}

std::string VersionString() {
    return Str(GL_VERSION);
}
std::string RendererString() {
    return Str(GL_RENDERER);
}

} // namespace engine::gl

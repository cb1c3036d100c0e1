// The OpenGL ES 3.0 entry points the renderer uses, loaded at run time from the
// context's own loader (SDL_GL_GetProcAddress on the desktop, eglGetProcAddress
// elsewhere), so nothing links against a particular GL library.
//
// Call gl::Load once a context is current and gl::Unload before it goes away. GPU
// objects remember the context generation they were made in: an object from an older
// generation is simply made again on next use, and never deleted through a dead context.
#pragma once

#include <cstdint>
#include <string>

#ifndef GL_GLES_PROTOTYPES
// Set to 0, this makes gl3.h leave out its function prototypes while keeping the types, the
// constants and the PFNGL...PROC pointer types that the table below needs. With prototypes, a
// stray call to glClear would compile and then ask the linker for a GL library. It has to stand
// before the include, because the header reads it there. The guard respects a value that the build
// or an earlier include has already set.
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

// X(name, NAME): gl##name has the type PFNGL##NAME##PROC.
#define MC_GL_FUNCTIONS(X)                                                                                   \
    X(ActiveTexture, ACTIVETEXTURE)                                                                          \
    X(AttachShader, ATTACHSHADER)                                                                            \
    X(BindBuffer, BINDBUFFER)                                                                                \
    X(BindFramebuffer, BINDFRAMEBUFFER)                                                                      \
    X(BindRenderbuffer, BINDRENDERBUFFER)                                                                    \
    X(BindTexture, BINDTEXTURE)                                                                              \
    X(BindVertexArray, BINDVERTEXARRAY)                                                                      \
    X(BlendFunc, BLENDFUNC)                                                                                  \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                                                                      \
    X(BufferData, BUFFERDATA)                                                                                \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                                                        \
    X(Clear, CLEAR)                                                                                          \
    X(ClearColor, CLEARCOLOR)                                                                                \
    X(ClearDepthf, CLEARDEPTHF)                                                                              \
    X(ColorMask, COLORMASK)                                                                                  \
    X(CompileShader, COMPILESHADER)                                                                          \
    X(CreateProgram, CREATEPROGRAM)                                                                          \
    X(CreateShader, CREATESHADER)                                                                            \
    X(CullFace, CULLFACE)                                                                                    \
    X(DeleteBuffers, DELETEBUFFERS)                                                                          \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                                                \
    X(DeleteProgram, DELETEPROGRAM)                                                                          \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                                                              \
    X(DeleteShader, DELETESHADER)                                                                            \
    X(DeleteTextures, DELETETEXTURES)                                                                        \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                                                                \
    X(DepthFunc, DEPTHFUNC)                                                                                  \
    X(DepthMask, DEPTHMASK)                                                                                  \
    X(Disable, DISABLE)                                                                                      \
    X(DrawArrays, DRAWARRAYS)                                                                                \
    X(DrawElements, DRAWELEMENTS)                                                                            \
    X(Enable, ENABLE)                                                                                        \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                                      \
    X(Finish, FINISH)                                                                                        \
    X(Flush, FLUSH)                                                                                          \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)                                                      \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                                                            \
    X(FrontFace, FRONTFACE)                                                                                  \
    X(GenBuffers, GENBUFFERS)                                                                                \
    X(GenFramebuffers, GENFRAMEBUFFERS)                                                                      \
    X(GenRenderbuffers, GENRENDERBUFFERS)                                                                    \
    X(GenTextures, GENTEXTURES)                                                                              \
    X(GenVertexArrays, GENVERTEXARRAYS)                                                                      \
    X(GenerateMipmap, GENERATEMIPMAP)                                                                        \
    X(GetActiveUniform, GETACTIVEUNIFORM)                                                                    \
    X(GetError, GETERROR)                                                                                    \
    X(GetIntegerv, GETINTEGERV)                                                                              \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                                                  \
    X(GetProgramiv, GETPROGRAMIV)                                                                            \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                                                                    \
    X(GetShaderiv, GETSHADERIV)                                                                              \
    X(GetString, GETSTRING)                                                                                  \
    X(GetUniformLocation, GETUNIFORMLOCATION)                                                                \
    X(LinkProgram, LINKPROGRAM)                                                                              \
    X(PixelStorei, PIXELSTOREI)                                                                              \
    X(PolygonOffset, POLYGONOFFSET)                                                                          \
    X(ReadBuffer, READBUFFER)                                                                                \
    X(ReadPixels, READPIXELS)                                                                                \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)                                                              \
    X(Scissor, SCISSOR)                                                                                      \
    X(ShaderSource, SHADERSOURCE)                                                                            \
    X(TexImage2D, TEXIMAGE2D)                                                                                \
    X(TexParameteri, TEXPARAMETERI)                                                                          \
    X(Uniform1f, UNIFORM1F)                                                                                  \
    X(Uniform1i, UNIFORM1I)                                                                                  \
    X(Uniform2f, UNIFORM2F)                                                                                  \
    X(Uniform3f, UNIFORM3F)                                                                                  \
    X(Uniform4f, UNIFORM4F)                                                                                  \
    X(UniformMatrix3fv, UNIFORMMATRIX3FV)                                                                    \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                                                    \
    X(UseProgram, USEPROGRAM)                                                                                \
    X(VertexAttrib4f, VERTEXATTRIB4F)                                                                        \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                                              \
    X(Viewport, VIEWPORT)

namespace engine::gl {

// Turns one table row into one declaration: X(ActiveTexture, ACTIVETEXTURE) becomes extern
// PFNGLACTIVETEXTUREPROC ActiveTexture, called as gl::ActiveTexture(...). The same table drives
// the definitions and the loading in Gl.cpp, so a new entry point takes just one new row. Both
// spellings are needed because the preprocessor cannot change case. The first must follow GL's own
// case, since it forms the name that is looked up at run time; a wrong second one already fails to
// compile. Rows have no separator, so the macro brings its own semicolon.
#define MC_GL_DECLARE(name, NAME) extern PFNGL##NAME##PROC name;
// The pointers start as null and hold nothing callable until Load has succeeded. After a failed
// Load some may be set and others null, and Unload leaves their old values in place, so a non-null
// pointer proves nothing: ask IsLoaded instead. There is one set for the whole process, so loading
// for a second context overwrites the pointers of the first. A single function that the loader
// cannot find makes the whole Load fail, so a row added to the table becomes a requirement for
// every context the engine runs on.
MC_GL_FUNCTIONS(MC_GL_DECLARE)
#undef MC_GL_DECLARE

using GetProcAddressFn = void* (*)(const char* name);

// Loads every entry point through `getProc` for the context that is current now.
// On failure returns false, names the missing functions in `error` and leaves the
// loader unloaded.
bool Load(GetProcAddressFn getProc, std::string* error = nullptr);
// The context is going away: GPU objects made so far are forgotten, not deleted.
void Unload();
// True from a successful Load until the next Unload or the start of another Load. It reads a flag
// and does not ask GL, so it cannot tell whether the context is current on the calling thread;
// that remains the caller's duty. Code that may run after the context has gone, such as the
// destructor of a GPU object, needs this or IsCurrent before it makes a GL call.
bool IsLoaded();
// Counts loads; 0 before the first one.
std::uint32_t ContextGeneration();
// true when a GPU object made in `generation` still lives in the current context.
inline bool IsCurrent(std::uint32_t generation) {
    // All three tests are needed. Generation 0 marks an object that was never made. IsLoaded
    // covers a Load that failed without an Unload before it: the counter has not moved then, so
    // the numbers would still match. The comparison catches objects from an earlier context: one
    // made in generation 1 sees the counter go to 2 at Unload and to 3 at the next Load, and never
    // matches again. Test for equality, not order, and do not expect consecutive loads to be one
    // apart.
    return generation != 0 && IsLoaded() && generation == ContextGeneration();
}
// "OpenGL ES 3.2 Mesa ..." and "llvmpipe ..." (empty when unloaded).
std::string VersionString();
// Like VersionString, this asks the driver anew at each call, so the context must be current on
// the calling thread. The result is a copy and remains valid after the context is gone; to report
// it after Unload, fetch it before, because afterwards it comes back empty. The wording is the
// driver's own choice and differs between machines, which suits a log line better than a decision
// in code.
std::string RendererString();

} // namespace engine::gl

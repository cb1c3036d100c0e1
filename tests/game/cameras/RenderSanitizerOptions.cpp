// Sanitizer builds of tests that draw whole races through Mesa. Mesa compiles each shader
// with LLVM, which registers unwind tables while it allocates; the full stack walks that
// other render tests use to tell the GL stack's own leaks apart deadlock on the unwinder's
// lock there. So these tests keep ASan's fast stack walk, keep the driver's libraries
// loaded after the context goes (RTLD_NODELETE) so that their frames still have names, and
// name those libraries, whose allocations outlive the context, as the leaks to ignore.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libdrm\n"
           "leak:libGLdispatch\n";
}

namespace {

struct KeepDriverLoaded {
    KeepDriverLoaded() {
        for (const char* lib :
             {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
} keepDriverLoaded;

} // namespace

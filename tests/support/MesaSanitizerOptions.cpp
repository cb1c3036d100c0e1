// Sanitizer settings for test executables that draw offscreen through Mesa. Leak checking
// is off: the driver stack that SDL loads and unloads with each context keeps allocations
// past exit that are not ours, its unloaded code hides the stacks that would tell them
// apart (walking them fully takes many minutes), and at exit LeakSanitizer has to stop
// every thread of Mesa's rasteriser and walk stacks through code that LLVM compiled at run
// time, where on a busy two-core machine its tracer was seen to crash. Address and
// undefined-behaviour checks stay on. The suppressions name the driver's own leaks for a
// run with leak checking turned back on (ASAN_OPTIONS=detect_leaks=1).
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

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

// Keeps the driver's libraries loaded after the context goes (RTLD_NODELETE), so that the
// sanitizer's reports still name their frames.
struct KeepDriverLoaded {
    KeepDriverLoaded() {
        for (const char* lib :
             {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
} keepDriverLoaded;

} // namespace

// Sanitizer builds: the GL driver stack that SDL loads and unloads with each context
// keeps allocations past exit that are not ours. Full stack walks reach SDL's frames
// through the unloaded driver code, so those leaks can be told apart and ignored.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi\n";
}

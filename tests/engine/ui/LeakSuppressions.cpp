// Sanitizer builds: the GL driver stack that SDL loads and unloads with each context keeps
// allocations past exit that are not ours. Leak checking is off for this executable only;
// address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

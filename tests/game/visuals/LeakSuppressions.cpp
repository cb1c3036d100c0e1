// Sanitizer builds: the GL driver stack that SDL loads and unloads with each offscreen
// context keeps allocations past exit that are not ours and whose stacks cannot be walked
// once its code is unloaded. Leak checking is off for this executable only (as for the
// engine's render tests); address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

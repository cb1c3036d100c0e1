// Sanitizer builds: the GL driver stack that SDL loads and unloads with each context
// keeps allocations past exit that are not ours, and its unloaded code hides the stacks
// that would tell them apart (walking them fully makes this suite take many minutes).
// Leak checking is off for this executable only; address and undefined-behaviour checks
// stay on. engine_platform_tests keeps leak checking with the driver's leaks ignored.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

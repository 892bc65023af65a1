// Linked into every test binary that opens GL (see gl_context.h).
//
// Mesa's EGL driver keeps a few per-process allocations (taken on its own worker
// threads) until exit, and their stacks do not unwind far enough to suppress by
// name. Leak checking is therefore off in the binaries that open GL; the
// binaries of the data classes keep it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

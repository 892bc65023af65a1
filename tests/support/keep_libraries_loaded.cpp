// Linked into the sanitizer builds' programs only (see HW_SANITIZE).
//
// The GL driver allocates things it keeps until the process ends, and the
// leak checker reports them at exit. They are suppressed by the driver's
// library names (gl_driver_leaks.supp), but SDL unloads the driver when its
// video ends, and an allocation from an unloaded library has no name left to
// match. Unloading nothing keeps every library's name until the report.
extern "C" int dlclose(void*) { return 0; }

// Mesa's OSMesa keeps a few small allocations of every context it has made
// current (480 bytes in 5 blocks per context, also in a bare create /
// make-current / destroy program), which LeakSanitizer would report at the
// end of any test with a GL context. Weak, so a project-wide definition in
// the test support library takes precedence.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

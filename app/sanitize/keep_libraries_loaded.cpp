// Sanitizer builds only: libraries are never unloaded, so that LeakSanitizer's report at exit can
// name the system library behind a leak (the OpenGL driver SDL loads and unloads leaves a few
// allocations) and the suppressions file can match it by name. Unloading changes nothing else
// for a process that is about to end.
#include <dlfcn.h>

extern "C" int dlclose(void*) { return 0; }

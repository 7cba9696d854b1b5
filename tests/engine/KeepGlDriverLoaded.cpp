// The GL driver keeps a few small blocks for the life of the process and is unloaded before the leak checker looks,
// which then cannot tell whose blocks they were. Keeping the driver loaded lets the checker name, and pass over,
// what is the driver's; likewise the desktop bus that the window system opens under X.
#include <dlfcn.h>

#include <initializer_list>

namespace {
[[maybe_unused]] const bool gDriverKept = [] {
    for (const char* library : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libglapi.so.0"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libglapi\nleak:libdrm\nleak:libdbus\n";
}

/*
 * Wraps dlopen; RTLD_NOW makes unresolved symbols fail here, not at a later call.
 */
#include "spectrum/shared_library.h"

void* OpenSharedLibrary(const char* soname, std::string& error) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + (why ? std::string(": ") + why : "");
    }
    return handle;
}

/*
 * Opens each shared library on first request and fills its table of function pointers by name. A
 * function-local static keeps the outcome, so a failed load is not retried in the same process.
 */
#include "spectrum/audio_libraries.h"

#include "spectrum/shared_library.h"

namespace {

// Two steps, because # takes its argument unexpanded: if mpg123_open is defined as mpg123_open_64,
// TAVLERO_NAME(mpg123_open) gives "mpg123_open_64".
#define TAVLERO_TEXT(x) #x
#define TAVLERO_NAME(x) TAVLERO_TEXT(x)  // after the header's large-file renaming

template <typename Calls>
struct Loaded {
    Calls calls;
    bool ok = false;
    std::string error;
};

// ResolveCall stands left of && so that it runs for each entry even after a failure.
#define TAVLERO_RESOLVE(name) \
    ok = ResolveCall(handle, soname, TAVLERO_NAME(name), l.calls.name, l.error) && ok;

const Loaded<Mpg123Calls>& Mpg123Loaded() {
    static const Loaded<Mpg123Calls> loaded = [] {
        Loaded<Mpg123Calls> l;
        const char* soname = TAVLERO_MPG123_SONAME;
        void* handle = OpenSharedLibrary(soname, l.error);
        if (!handle) return l;
        bool ok = true;
        TAVLERO_MPG123_CALLS(TAVLERO_RESOLVE)
        l.ok = ok;
        return l;
    }();
    return loaded;
}

const Loaded<KissFftCalls>& KissFftLoaded() {
    static const Loaded<KissFftCalls> loaded = [] {
        Loaded<KissFftCalls> l;
        const char* soname = TAVLERO_KISSFFT_SONAME;
        void* handle = OpenSharedLibrary(soname, l.error);
        if (!handle) return l;
        bool ok = true;
        TAVLERO_KISSFFT_CALLS(TAVLERO_RESOLVE)
        l.ok = ok;
        return l;
    }();
    return loaded;
}

// A partly filled table is never handed out; on success `error` is left untouched.
template <typename Calls>
const Calls* Result(const Loaded<Calls>& l, std::string* error) {
    if (!l.ok && error) *error = l.error;
    return l.ok ? &l.calls : nullptr;
}

}  // namespace

const Mpg123Calls* Mpg123Library(std::string* error) { return Result(Mpg123Loaded(), error); }

const KissFftCalls* KissFftLibrary(std::string* error) { return Result(KissFftLoaded(), error); }

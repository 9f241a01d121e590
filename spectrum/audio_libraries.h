#pragma once
// The decoder's and the FFT's shared libraries, opened the first time the spectrum is wanted
// rather than by the program loader: tavlero-scan starts without them unless it decodes, and a
// missing library is an error of the spectrum alone. Each entry point keeps the library's own
// name, so that calls read as they would against the library itself.

#include <kiss_fftr.h>
#include <mpg123.h>

#include <string>

// The X-macro lists of the entry points used (the header's large-file names apply). Kept out
// of the formatter, which does not settle on one layout for them.
// clang-format off
#define TAVLERO_MPG123_CALLS(X) \
    X(mpg123_init) X(mpg123_new) X(mpg123_param) X(mpg123_format_none) X(mpg123_rates) \
    X(mpg123_format) X(mpg123_close) X(mpg123_delete) X(mpg123_open) X(mpg123_open_feed) \
    X(mpg123_feed) X(mpg123_set_filesize) X(mpg123_getformat) X(mpg123_read) \
    X(mpg123_strerror) X(mpg123_length)
#define TAVLERO_KISSFFT_CALLS(X) X(kiss_fftr_alloc) X(kiss_fftr)
// clang-format on

#define TAVLERO_DECLARE_CALL(name) decltype(&::name) name = nullptr;

struct Mpg123Calls {
    TAVLERO_MPG123_CALLS(TAVLERO_DECLARE_CALL)
};

struct KissFftCalls {
    TAVLERO_KISSFFT_CALLS(TAVLERO_DECLARE_CALL)
};

#undef TAVLERO_DECLARE_CALL

// The entry points, loaded once per process (safe from any thread); null when the library or
// one of its entry points is missing, with the reason ("cannot load libmpg123.so.0: ...") in
// `error` when given.
const Mpg123Calls* Mpg123Library(std::string* error = nullptr);
const KissFftCalls* KissFftLibrary(std::string* error = nullptr);

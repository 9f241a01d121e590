#pragma once
// A shared library opened at run time, on first use, instead of by the program loader: a
// program that never needs it starts without it, and a missing library is an error of the one
// feature that needs it.

#include <dlfcn.h>

#include <string>

// The library by its run-time name; the handle stays open for the process's life, as a linked
// library would. Null, with the reason in `error`, when it cannot be opened.
void* OpenSharedLibrary(const char* soname, std::string& error);

// One entry point of an opened library; false, with the reason in `error` unless one is there
// already, when it lacks it.
template <typename T>
bool ResolveCall(void* handle, const char* soname, const char* name, T& call, std::string& error) {
    call = reinterpret_cast<T>(dlsym(handle, name));
    if (!call && error.empty()) error = std::string(soname) + " lacks " + name;
    return call != nullptr;
}

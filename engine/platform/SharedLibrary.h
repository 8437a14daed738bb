#pragma once
#include <initializer_list>
#include <string>

namespace engine {

/// A shared library opened when first needed instead of at program start. Sound and web
/// requests pull in dozens of codec and TLS libraries; a headless race uses neither, and linking
/// them up front cost it about 10 MB of memory. Opened once and kept for the life of the process
/// (the functions taken from it stay valid).
class SharedLibrary {
public:
    /// Tries the names in order (the versioned name first), once; later calls give the same answer.
    explicit SharedLibrary(std::initializer_list<const char*> names);

    bool IsLoaded() const { return handle_ != nullptr; }
    /// Why it could not be opened, or a function was missing; empty when all is well.
    const std::string& error() const { return error_; }

    /// Binds `fn` to the library's function `name`; false (and `error` says which) when missing.
    template <class Fn>
    bool Bind(Fn*& fn, const char* name) {
        fn = reinterpret_cast<Fn*>(Find(name));
        return fn != nullptr;
    }

private:
    void* Find(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine

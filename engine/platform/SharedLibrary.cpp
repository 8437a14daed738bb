/*
 * Opens the first library in a list of names that SDL can load and looks up functions in it;
 * without a handle each lookup gives null.
 */
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        handle_ = SDL_LoadObject(name);
        if (handle_) return;
        // If no name loads, the first one's error is reported.
        if (error_.empty()) error_ = SDL_GetError();
    }
    if (error_.empty()) error_ = "no library name given";
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    void* fn = SDL_LoadFunction(handle_, name);
    if (!fn && error_.empty()) error_ = std::string("the library has no ") + name;
    return fn;
}

}  // namespace engine

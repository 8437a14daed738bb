/*
 * Resolves libcurl at run time into one process-wide table of function pointers. The first call to
 * Get opens the library and binds the names, and later calls return the stored outcome, success or
 * failure.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

const CurlLibrary* CurlLibrary::Get(std::string* why) {
    static SharedLibrary library({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
    // A function-local static is initialised once even when threads race to it.
    static const CurlLibrary* bound = [] () -> const CurlLibrary* {
        static CurlLibrary c;
        // The && chain stops at the first name that cannot be bound, and the result is then
        // nullptr, so no caller gets a half-filled table.
        const bool all = library.Bind(c.global_init, "curl_global_init") && library.Bind(c.global_cleanup, "curl_global_cleanup") &&
                         library.Bind(c.easy_init, "curl_easy_init") && library.Bind(c.easy_setopt, "curl_easy_setopt") &&
                         library.Bind(c.easy_perform, "curl_easy_perform") && library.Bind(c.easy_getinfo, "curl_easy_getinfo") &&
                         library.Bind(c.easy_cleanup, "curl_easy_cleanup") && library.Bind(c.easy_strerror, "curl_easy_strerror") &&
                         library.Bind(c.url, "curl_url") && library.Bind(c.url_cleanup, "curl_url_cleanup") &&
                         library.Bind(c.url_get, "curl_url_get") && library.Bind(c.url_set, "curl_url_set") &&
                         library.Bind(c.free, "curl_free");
        return all ? &c : nullptr;
    }();
    // Runs on each failing call, so a later caller also gets the reason.
    if (!bound && why) *why = "the web library: " + library.error();
    return bound;
}

}  // namespace engine

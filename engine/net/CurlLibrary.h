#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

/// libcurl's functions, taken from its library the first time an address is read or a request
/// made, so a run that never goes online does not load it and its TLS libraries.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_global_cleanup) global_cleanup = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_free) free = nullptr;

    /// The bound functions, or nullptr (and `why` says why) when the library or one of them is
    /// missing. Opens the library on the first call only; safe from any thread.
    static const CurlLibrary* Get(std::string* why = nullptr);
};

}  // namespace engine

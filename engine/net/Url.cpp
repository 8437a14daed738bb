/*
 * Decides whether an address may be asked, and reduces a base address to a uniform form. Split
 * takes the text apart with the browser's parser in the web build and with libcurl's elsewhere, so
 * the check reads an address as the transfer will. IsAllowed screens the characters, splits, then
 * applies the rules to the parts, and BaseAddress adds its own on top. The first broken rule
 * writes error and ends the check.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#else
#include "engine/net/CurlLibrary.h"
#endif

namespace engine::Url {

namespace {

// A part the address lacks is an empty string. An IPv6 host is held without its brackets.
struct Parts {
    std::string scheme, host, port, path, query, fragment, user;
};

#ifdef __EMSCRIPTEN__
// The browser's own address parser, as the page's fetch will read the address: the parts as JSON
// (malloc'd), or null when it is no absolute address.
EM_JS(char*, ParseWithBrowser, (const char* text), {
    try {
        // The constructor throws on a relative address, and the catch turns that into null.
        const u = new URL(UTF8ToString(text));
        // Separators are cut off to match curl's parts: "https:" becomes "https" and "?a=1"
        // becomes "a=1". User name and password are joined, so either one makes the field
        // non-empty.
        const json = JSON.stringify({
            scheme: u.protocol.slice(0, -1), host: u.hostname, port: u.port, path: u.pathname,
            query: u.search.substring(1), fragment: u.hash.substring(1), user: u.username + u.password
        });
        // One byte more for the closing zero. The caller owns the block and must release it with
        // free.
        const size = lengthBytesUTF8(json) + 1;
        const out = _malloc(size);
        stringToUTF8(json, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

std::optional<Parts> Split(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // No spaces or other characters that would need encoding (the browser would encode them).
    for (const unsigned char c : text)
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> json(ParseWithBrowser(text.c_str()), &std::free);
    if (!json) return std::nullopt;
    // With exceptions switched off, unreadable text gives a discarded value, which fails the
    // is_object test below.
    const auto j = nlohmann::json::parse(json.get(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Parts p;
    p.scheme = j.value("scheme", "");
    p.host = j.value("host", "");
    p.port = j.value("port", "");
    p.path = j.value("path", "");
    p.query = j.value("query", "");
    p.fragment = j.value("fragment", "");
    p.user = j.value("user", "");
    // "[::1]" becomes "::1", the form IsLoopbackHost compares with; BaseAddress puts the brackets
    // back.
    if (p.host.size() > 2 && p.host.front() == '[' && p.host.back() == ']') p.host = p.host.substr(1, p.host.size() - 2);
    return p;
}
#else
// Asking for an absent part, such as a port that was not written, is an error to curl and yields
// an empty string here. The text is allocated by curl, so it is copied and given back with curl's
// own free.
std::string Part(const CurlLibrary& curl, CURLU* u, CURLUPart which) {
    char* out = nullptr;
    if (curl.url_get(u, which, &out, 0) != CURLUE_OK || !out) return {};
    std::string s(out);
    curl.free(out);
    return s;
}

/// Splits an absolute address; nothing when curl cannot read it as one.
std::optional<Parts> Split(const std::string& text) {
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) return std::nullopt;
    // The handle carries curl's cleanup function as its deleter, so the early returns below
    // release it too.
    std::unique_ptr<CURLU, decltype(curl->url_cleanup)> u(curl->url(), curl->url_cleanup);
    if (!u || text.empty()) return std::nullopt;
    // No guessing of schemes, no spaces or other characters that would need encoding.
    if (curl->url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    Parts p;
    p.scheme = Part(*curl, u.get(), CURLUPART_SCHEME);
    p.host = Part(*curl, u.get(), CURLUPART_HOST);
    p.port = Part(*curl, u.get(), CURLUPART_PORT);
    p.path = Part(*curl, u.get(), CURLUPART_PATH);
    p.query = Part(*curl, u.get(), CURLUPART_QUERY);
    p.fragment = Part(*curl, u.get(), CURLUPART_FRAGMENT);
    p.user = Part(*curl, u.get(), CURLUPART_USER);
    if (p.host.size() > 2 && p.host.front() == '[' && p.host.back() == ']') p.host = p.host.substr(1, p.host.size() - 2);
    return p;
}
#endif

bool CheckParts(const Parts& p, const std::string& text, std::string& error) {
    if (p.scheme != "http" && p.scheme != "https") {
        error = "\"" + text + "\" is not an http or https address";
        return false;
    }
    if (p.host.empty()) {
        error = "\"" + text + "\" names no host";
        return false;
    }
    if (!p.user.empty()) {
        error = "\"" + text + "\" carries a user name";
        return false;
    }
    if (p.scheme == "http" && !IsLoopbackHost(p.host)) {
        error = "\"" + text + "\" is plain http to another machine: use https";
        return false;
    }
    return true;
}

}  // namespace

bool IsIpAddress(const std::string& text) {
    unsigned char buffer[16];
    // 45 is the longest written form: six groups of four hex digits, six colons and a 15-character
    // IPv4 tail (24 + 6 + 15).
    if (text.empty() || text.size() > 45) return false;
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    unsigned char v4[4];
    return inet_pton(AF_INET, host.c_str(), v4) == 1 && v4[0] == 127;
}

bool IsAllowed(const std::string& url, std::string& error) {
    // Runs before Split, so such characters get this precise message rather than the general one
    // about a whole address.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f) {
            error = "\"" + url + "\" holds a space or a character that is not plain ASCII";
            return false;
        }
    const auto parts = Split(url);
    if (!parts) {
        error = "\"" + url + "\" is not a whole address (scheme://host/path)";
        return false;
    }
    if (!parts->fragment.empty()) {
        error = "\"" + url + "\" carries a fragment";
        return false;
    }
    return CheckParts(*parts, url, error);
}

std::optional<std::string> BaseAddress(const std::string& text, std::string& error) {
    if (!IsAllowed(text, error)) return std::nullopt;
    // Dereferenced without a test because IsAllowed has just split the same text successfully.
    const Parts p = *Split(text);
    if ((!p.path.empty() && p.path != "/") || !p.query.empty()) {
        error = "\"" + text + "\" is a base address: scheme, host and port only";
        return std::nullopt;
    }
    std::string base = p.scheme + "://" + (p.host.find(':') != std::string::npos ? "[" + p.host + "]" : p.host);
    if (!p.port.empty()) base += ":" + p.port;
    return base;
}

}  // namespace engine::Url

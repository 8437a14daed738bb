#pragma once
#include <optional>
#include <string>

namespace engine {

/// Checks on addresses that come from outside (settings files, web answers) before they are
/// asked or pasted into another address.
namespace Url {

/// True when `text` is exactly one IPv4 or IPv6 address, nothing around it.
bool IsIpAddress(const std::string& text);
/// True for names that stay on this machine: localhost, 127.0.0.0/8, ::1.
bool IsLoopbackHost(const std::string& host);
/// A whole address we may ask: http or https with a host and nothing but a path and query;
/// plain http only to a loopback host. On failure says why in `error`.
bool IsAllowed(const std::string& url, std::string& error);
/// A base address ("https://host[:port]", a trailing slash allowed) in the form paths are
/// appended to, without the slash; nothing with a reason in `error` when it is not one.
std::optional<std::string> BaseAddress(const std::string& text, std::string& error);

}  // namespace Url
}  // namespace engine

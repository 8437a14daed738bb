/*
 * Chains two web requests, the second built from the first one's answer. GetLocation fetches the
 * public address, has AddressFromEcho check it, and asks for the place of that address. An early
 * return leaves ipApiData as it was.
 */
#include "game/modes/IpLookUpController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "game/modes/LocationSettings.h"

namespace kitrace {

std::string IpLookUpController::AddressFromEcho(const std::string& answer) {
    std::string text = answer;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    else if (!text.empty() && text.back() == '\n') text.pop_back();
    return engine::Url::IsIpAddress(text) ? text : std::string();
}

engine::Task IpLookUpController::GetLocation() {
    // A copy, so both requests use the same settings even if Set runs during a wait.
    const LocationSettings settings = LocationSettings::Current();
    engine::WebRequest echo = engine::WebRequest::Get(settings.ipEchoUrl);
    auto echoWait = echo.Send();
    co_await echoWait;
    if (echo.result() != engine::HttpResult::Success) {
        engine::Log::Debug("IpLookUpController: no address from the echo ({})", engine::HttpResultName(echo.result()));
        co_return;
    }
    const std::string address = AddressFromEcho(echo.text());
    if (address.empty()) {
        engine::Log::Debug("IpLookUpController: the echo's answer is not an IP address");
        co_return;
    }
    engine::WebRequest geo = engine::WebRequest::Get(settings.ipGeoBase + "/" + address + "/json/");
    auto geoWait = geo.Send();
    co_await geoWait;
    if (geo.result() != engine::HttpResult::Success) {
        engine::Log::Debug("IpLookUpController: no place for the address ({})", engine::HttpResultName(geo.result()));
        co_return;
    }
    // Assigned even when the body is not a JSON object, which leaves it without a value.
    ipApiData = CreateFromJSON(geo.text());
}

}  // namespace kitrace

using kitrace::IpLookUpController;
ENGINE_COMPONENT(IpLookUpController, engine::Component) {}

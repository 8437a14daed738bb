/*
 * Runs the device-position lookup as a chain of coroutines that ends quietly at the first step
 * that fails. GetLocation requests the permission if needed, starts the location service, waits
 * until it is ready and hands the coordinates to lookUpPosition. That fetches the geocoder's XML
 * and passes the body to ReadAnswer, the one place here that writes city and country. Failures are
 * logged or returned rather than thrown, so a caller judges success by the two strings.
 */
#include "game/modes/GeoLocationController.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/LocationService.h"
#include "game/modes/LocationSettings.h"

namespace kitrace {

using engine::LocationService;

// The request is not awaited: GetLocation goes straight on to the service checks whatever the user
// answers later.
void GeoLocationController::InitializeGeoLocation() {
    if (!LocationService::HasPermission(kPermission)) LocationService::RequestPermission(kPermission);
}

engine::Task GeoLocationController::GetLocation() {
    if (!isInitialized) InitializeGeoLocation();
    if (!LocationService::isEnabledByUser()) {
        engine::Log::Info("User has not enabled location");
        co_return;
    }
    LocationService::Start(engine::Time::timeAsDouble);
    double waited = 0.0;
    // Polls once per second. The limit counts waits rather than measured time, so 30.0 allows at
    // most 30 of them.
    while (LocationService::status(engine::Time::timeAsDouble) == LocationService::Status::Initializing &&
           waited < kMaxServiceWaitSeconds) {
        co_await engine::WaitForSeconds(1.0);
        waited += 1.0;
    }
    // Catches both a service that failed and one still Initializing after the last wait.
    if (LocationService::status(engine::Time::timeAsDouble) != LocationService::Status::Running) {
        engine::Log::Info("Unable to determine device location");
        co_return;
    }
    const LocationService::Position p = LocationService::lastData();
    // The service reports single-precision numbers.
    const float latitude = static_cast<float>(p.latitude), longitude = static_cast<float>(p.longitude);
    engine::Log::Info("Latitude : {}", latitude);
    engine::Log::Info("Longitude : {}", longitude);
    engine::Log::Info("Altitude : {}", static_cast<float>(p.altitude));
    engine::Task lookUp = lookUpPosition(latitude, longitude);
    co_await std::move(lookUp);
}

std::string GeoLocationController::LookUpAddress(const std::string& base, float latitude, float longitude) {
    // fmt without the L flag ignores the locale: a German phone still writes 48.85, not 48,85.
    return fmt::format("{}/maps/api/geocode/xml?latlng={},{}&sensor=true", base, latitude, longitude);
}

// The request is a local of the coroutine, so it stays alive across the wait and its text can
// still be read afterwards.
engine::Task GeoLocationController::lookUpPosition(float latitude, float longitude) {
    engine::WebRequest request =
        engine::WebRequest::Get(LookUpAddress(LocationSettings::Current().geocodeBase, latitude, longitude));
    auto requestWait = request.Send();
    co_await requestWait;
    if (request.result() != engine::HttpResult::Success) {
        engine::Log::Debug("GeoLocationController: no answer from the geocoder ({})", engine::HttpResultName(request.result()));
        co_return;
    }
    ReadAnswer(request.text());
}

bool GeoLocationController::ReadAnswer(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    const auto named = [](const char* name) { return [name](pugi::xml_node n) { return std::string(n.name()) == name; }; };
    const pugi::xml_node status = doc.find_node(named("status"));
    if (!status || std::string(status.child_value()) != "OK") return false;
    // The search stops at the first result element, so further results in the answer are not
    // looked at.
    const pugi::xml_node result = doc.find_node(named("result"));
    if (!result) return false;
    // Filled into temporaries: a half-read answer leaves nothing behind.
    std::string name, foundCity, foundCountry;
    for (pugi::xml_node component : result.children("address_component")) {
        // Relies on long_name coming before the type elements of its component: the last long_name
        // read is what a matching type stores. With long_name "Lyon" followed by type
        // "administrative_area_level_3", foundCity becomes "Lyon".
        for (pugi::xml_node child : component.children()) {
            const std::string tag = child.name(), text = child.child_value();
            if (tag == "long_name") name = text;
            else if (tag == "type" && text == "administrative_area_level_3") foundCity = name;
            else if (tag == "type" && text == "country") foundCountry = name;
        }
        if (!foundCity.empty() && !foundCountry.empty()) break;
    }
    // Both fields are replaced together. A component that was not found gives an empty string, and
    // the answer still counts as read.
    city = foundCity;
    country = foundCountry;
    return true;
}

}  // namespace kitrace

using kitrace::GeoLocationController;
ENGINE_COMPONENT(GeoLocationController, engine::Component) {}

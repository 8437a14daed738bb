#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace kitrace {

/// Finds the user's city from the device position: asks the location service, then turns the
/// position into a city and a country with a reverse-geocoding service. Any failure leaves
/// city and country empty.
class GeoLocationController : public engine::Component {
public:
    static constexpr const char* kPermission = "android.permission.ACCESS_FINE_LOCATION";
    /// A service stuck in its start would keep the offer's text waiting for ever.
    static constexpr double kMaxServiceWaitSeconds = 30.0;

    std::string city;
    std::string country;
    bool isInitialized = false;  ///< nothing sets it: the permission is checked on every lookup

    bool WantsFrameHooks() const override { return false; }
    engine::Task GetLocation();
    void InitializeGeoLocation();
    engine::Task lookUpPosition(float latitude, float longitude);
    /// The lookup address for a position; numbers always with a "." whatever the locale.
    static std::string LookUpAddress(const std::string& base, float latitude, float longitude);
    /// Reads the service's XML answer into city and country; false when it is not usable.
    bool ReadAnswer(const std::string& xml);
};

}  // namespace kitrace

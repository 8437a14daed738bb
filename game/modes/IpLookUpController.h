#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/modes/IpApiData.h"

namespace kitrace {

/// Finds the user's city from the public IP address: an IP echo gives the address, an
/// IP-geolocation service the city and country of it. Any failure leaves ipApiData empty.
class IpLookUpController : public engine::Component {
public:
    std::optional<IpApiData> ipApiData;  ///< none until a lookup succeeds

    bool WantsFrameHooks() const override { return false; }
    engine::Task GetLocation();
    static std::optional<IpApiData> CreateFromJSON(const std::string& jsonString) { return IpApiData::CreateFromJSON(jsonString); }
    /// The echo's answer as an address, when it is exactly one (a single trailing line end is
    /// allowed); empty otherwise, and then no second request is made with it.
    static std::string AddressFromEcho(const std::string& answer);
};

}  // namespace kitrace

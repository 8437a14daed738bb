#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "game/modes/UserLocation.h"

namespace kitrace {

class VipView;

/// The VIP challenge of one game scene: a named challenger "from your city" offered over the
/// start screen of VIP levels, raced one against one when the user accepts by a video. Holds
/// the challenger (name, model, colour, each drawn once per scene), finds the city for the
/// offer text, and cuts the field built for the level down to the user and the challenger.
class VipController : public engine::Component {
public:
    static inline engine::Ref<VipController> Instance;
    static constexpr float kViewAnimationTime = 0.5f;  ///< s of the offer's fade-out
    static constexpr const char* kDefaultCountry = "United States";

    std::vector<engine::TemplateRef> vipCharacters;  ///< character models (SkinModel roots) a challenger may wear
    std::vector<engine::Color> vipColors;            ///< colours a challenger may wear
    std::vector<std::string> defaultCities = DefaultCities();  ///< when no place is found
    bool useGeoLocation = false;  ///< device position and geocoding; else the IP lookup
    engine::Ref<VipView> vipView;
    std::optional<UserLocation> userLocation;  ///< the last search's result
    std::string userLocationSource;            ///< where it came from: "gps", "ip" or "default"

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    /// The challenger's name, drawn on first read.
    const std::string& vipPlayerName();
    /// The challenger's model, drawn with its colour on first read; none when vipCharacters is
    /// empty (the challenger then keeps its own look).
    const engine::TemplateRef* vipCharacter();
    /// Drawn with vipCharacter; none when no colour other than the user's is listed.
    const std::optional<engine::Color>& vipColor();

    /// The index in vipCharacters of a uniformly drawn entry; -1 when the list is empty.
    int GetVipCharacter();
    /// A colour of vipColors other than the user's racer's, each equally likely; none when no
    /// such colour exists (it never draws in a loop).
    std::optional<engine::Color> GetVipColor();
    bool HasAlreadyShownVipView() const;
    /// Opens the offer over the start screen and saves the level index it was shown for.
    void ShowVipOffer();
    /// The offer's video paid off: closes the offer, cuts the field, starts the race. After the
    /// race has started it only closes the offer.
    void startVipRace();
    void RemoveExtraPlayersFromRace();
    /// Fills userLocation: the lookup by the device position or by IP, else a default city.
    engine::Task GetUserLocation();
    /// The lookup in use: the location settings' source when they name one, else useGeoLocation.
    bool UsesGeoLocation() const;

    static std::vector<std::string> DefaultCities();

private:
    std::string vipPlayerName_;
    bool challengerDrawn_ = false;
    int vipCharacterIndex_ = -1;
    std::optional<engine::Color> vipColor_;
};

}  // namespace kitrace

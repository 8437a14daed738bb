#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/WaitForAbTestProgress.h"

namespace kitrace {

class Boot;

/// The kit's channel of an event; the game sends on the kit's own.
enum class NimblyLogType : int { NimblySdk = 32 };

/// Stand-in for the publisher kit's manager in the boot scene, which runs the game's start-up:
/// Boot.SetupCommandHandler, the A/B store, the wait of at most 5 s for "HasDelayedAds" (the
/// boot progress bar shows it), then Boot.Initialize, once.
class NimblyAnalyticsManager : public engine::Component {
public:
    static constexpr float kAbTestWaitSeconds = 5.0f;

    engine::Ref<Boot> boot;                   ///< set in the scene; else the first Boot found
    /// The boot screen's bar: its right anchor follows the wait (0 empty, 1 full).
    engine::Ref<engine::RectTransform> progressFill;

    /// A (sort, type, position) event on the kit's channel. Fire and forget: one log line
    /// "design event logType=32 sort=Ad type=impression position=VIP onlyFirst=false extra=" and
    /// one stored event (channel "kit", kind "design", name "Ad:impression", value "VIP").
    static void DesignEvent(NimblyLogType logType, const std::string& sort, const std::string& type,
                            const std::string& position, bool onlyFirst, const std::string& extra);

    void Start() override;
    void Update() override;
    /// How far the wait for the A/B value has got, 0 to 1.
    const std::shared_ptr<WaitForAbTestProgress>& progress() const { return progress_; }

private:
    engine::Task StartupCr();
    std::shared_ptr<WaitForAbTestProgress> progress_ = std::make_shared<WaitForAbTestProgress>();
};

}  // namespace kitrace

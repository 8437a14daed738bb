#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/publisher/NimblyAdStatus.h"
#include "game/publisher/NimblySingleton.h"
#include "game/publisher/NimblyVideoPlace.h"

namespace kitrace {

/// The kit's ad manager, our stand-in: every request and every status it reports is one log
/// line for support staff ("ad request kind=interstitial placement=TorvikIV", "ad result
/// kind=video placement=VIP status=SUCCESS"). What answers is the AdBackend: the placeholder
/// ads (PlaceholderAds) unless a test puts in its own.
class NimblyAdManager : public NimblySingleton<NimblyAdManager> {
public:
    using InterstitialCallback = std::function<void(NimblyIntersitialStatus)>;
    using VideoCallback = std::function<void(NimblyVideoStatus)>;

    /// Answers requests; `report` may be called in the request's own frame or later, and a
    /// misbehaving backend may call it more than once (the game copes).
    class AdBackend {
    public:
        virtual ~AdBackend() = default;
        virtual void Interstitial(const std::string& placement, InterstitialCallback report) = 0;
        virtual void Video(const std::string& placement, VideoCallback report) = 0;
    };

    bool WantsFrameHooks() const override { return false; }

    void ShowInterstitial(InterstitialCallback callback, const std::string& interId);
    void ShowVideo(VideoCallback callback, const NimblyVideoPlace& place);

    /// Replaces what answers requests; null puts the placeholder ads back.
    static void SetBackend(std::unique_ptr<AdBackend> backend);
    static AdBackend& Backend();
};

}  // namespace kitrace

/*
 * Logs each ad request, passes it to the current backend, and logs each status that comes back
 * before the caller's callback sees it. The backend sits in one static slot shared by all
 * requests.
 */
#include "game/publisher/NimblyAdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/publisher/PlaceholderAds.h"

namespace kitrace {

namespace {
std::unique_ptr<NimblyAdManager::AdBackend>& Slot() {
    static std::unique_ptr<NimblyAdManager::AdBackend> backend;
    return backend;
}
}  // namespace

// The previous backend is destroyed here, so references obtained from Backend() become invalid.
// Null leaves the slot empty until the next Backend() call fills it with PlaceholderAds.
void NimblyAdManager::SetBackend(std::unique_ptr<AdBackend> backend) { Slot() = std::move(backend); }

NimblyAdManager::AdBackend& NimblyAdManager::Backend() {
    if (!Slot()) Slot() = std::make_unique<PlaceholderAds>();
    return *Slot();
}

void NimblyAdManager::ShowInterstitial(InterstitialCallback callback, const std::string& interId) {
    engine::Log::Info("ad request kind=interstitial placement={}", interId);
    // Callback and placement are captured by value because the status may arrive after this method
    // has returned. A null callback still gets its log line.
    Backend().Interstitial(interId, [callback = std::move(callback), interId](NimblyIntersitialStatus status) {
        engine::Log::Info("ad result kind=interstitial placement={} status={}", interId, StatusName(status));
        if (callback) callback(status);
    });
}

void NimblyAdManager::ShowVideo(VideoCallback callback, const NimblyVideoPlace& place) {
    const std::string placement = place.ShowPlace;
    engine::Log::Info("ad request kind=video placement={}", placement);
    Backend().Video(placement, [callback = std::move(callback), placement](NimblyVideoStatus status) {
        engine::Log::Info("ad result kind=video placement={} status={}", placement, StatusName(status));
        if (callback) callback(status);
    });
}

ENGINE_COMPONENT(NimblyAdManager, engine::Component) {}

}  // namespace kitrace

#pragma once
// Shared set-up of the ad tests: the game fixture plus a kit whose answers the test gives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/monetisation/InterstitialController.h"
#include "game/publisher/NimblyAdManager.h"
#include "game/publisher/PlaceholderAds.h"
#include "game/publisher/RemoteConfig.h"
#include "tests/fixtures/game/GameFixture.h"

namespace kitrace::test {

/// Records every request; the test answers them (any number of times, in any order).
class ScriptedAds : public NimblyAdManager::AdBackend {
public:
    struct InterstitialRequest {
        std::string placement;
        NimblyAdManager::InterstitialCallback report;
    };
    struct VideoRequest {
        std::string placement;
        NimblyAdManager::VideoCallback report;
    };
    std::vector<InterstitialRequest> interstitials;
    std::vector<VideoRequest> videos;

    void Interstitial(const std::string& placement, NimblyAdManager::InterstitialCallback report) override {
        interstitials.push_back({placement, std::move(report)});
    }
    void Video(const std::string& placement, NimblyAdManager::VideoCallback report) override {
        videos.push_back({placement, std::move(report)});
    }
};

class AdsFixture : public GameFixture {
protected:
    AdsFixture() {
        auto scripted = std::make_unique<ScriptedAds>();
        kit = scripted.get();
        NimblyAdManager::SetBackend(std::move(scripted));
        PlaceholderAds::resolveAtOnce = false;
    }
    ~AdsFixture() override {
        NimblyAdManager::SetBackend(nullptr);
        PlaceholderAds::resolveAtOnce = false;
    }
    /// Puts the placeholder ads back in place of the scripted kit.
    void UsePlaceholders(bool atOnce) {
        NimblyAdManager::SetBackend(nullptr);
        kit = nullptr;
        PlaceholderAds::resolveAtOnce = atOnce;
    }
    /// An interstitial service as the boot scene makes it.
    InterstitialController* MakePacing() {
        engine::SceneObject* o = engine::SceneObject::Create("InterstitialController");
        engine::DontDestroyOnLoad(o);
        return o->AddComponent<InterstitialController>();
    }
    static void RemoteParameters(std::map<std::string, std::string> parameters) {
        RemoteConfig::Settings s;
        s.parameters = std::move(parameters);
        RemoteConfig::Set(s);
    }
    static void Ads(AdSettings::Interstitial interstitial, AdSettings::Video video) {
        RemoteConfig::SetAds(AdSettings{interstitial, video});
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log.lines) n += l == line;
        return n;
    }

    ScriptedAds* kit = nullptr;
};

}  // namespace kitrace::test

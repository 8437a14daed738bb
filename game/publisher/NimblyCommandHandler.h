#pragma once
#include <string>
#include <vector>

#include "engine/ui/DebugConsole.h"

namespace kitrace {

/// The kit stand-in's debug commands: how it answers ad requests, and requests of its own so
/// the placeholders can be seen without a screen that asks for them.
///     SetInterstitialAds fill|fail|nonet       SetVideoAds fill|noready|nonet|cancel|fail
///     ShowAdSettings   ShowTestInterstitial   ShowTestVideo   ShowFollowUs   OpenReviewPage
class NimblyCommandHandler {
public:
    static constexpr const char* kTestPlacement = "DEBUG";

    static const char* Name() { return "NimblyCommandHandler"; }
    static std::vector<engine::ConsoleCommand> Commands();

    static std::string SetInterstitialAds(std::string fill);
    static std::string SetVideoAds(std::string fill);
    static std::string ShowAdSettings();
    static void ShowTestInterstitial();
    static void ShowTestVideo();
    static void ShowFollowUs();
    static void OpenReviewPage();
};

}  // namespace kitrace

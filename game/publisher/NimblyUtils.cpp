/*
 * Answers on/off switches and texts from remote values with a local default, and passes links, a
 * review counter and one analytics event on to other classes. Both On overloads end in the same
 * string comparison, and a parameter is looked up afresh on each call. The review and privacy
 * links go through OpenURL, which logs the address before showing it.
 */
#include "game/publisher/NimblyUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/modules/Analytics/AnalyticsStore.h"
#include "game/publisher/CryptoPrefs.h"
#include "game/publisher/RemoteConfig.h"
#include "game/publisher/WebPageView.h"

namespace kitrace {

std::string NimblyUtils::OnlineParametersStringByNimblySDK(const NimblyOnlineParam& param) {
    // The first lookup also starts the remote answer's delay, measured in the game time passed
    // here.
    if (auto v = RemoteConfig::RemoteValue(param.Key, engine::Time::timeAsDouble)) return *v;
    return param.DefaultValue;
}

bool NimblyUtils::On(const NimblyOnlineParam& param) { return On(OnlineParametersStringByNimblySDK(param)); }

// The match is exact, so "On", "true", "1" and an empty string all count as off.
bool NimblyUtils::On(const std::string& value) { return value == "on"; }

namespace {
constexpr const char* kReviewLogKey = "ReviewLogCount";
}

void NimblyUtils::GameFinishAttributionEvent() {
    engine::Log::Info("attribution event game_finish");
    OstraModules::Analytics::AnalyticsStore::Send({0, "", "kit", "attribution", "game_finish", std::nullopt});
}

void NimblyUtils::OpenReviewURL() { OpenURL(kReviewUrl); }

void NimblyUtils::AddReviewLog() {
    const int count = CryptoPrefs::GetInt(kReviewLogKey, 0) + 1;
    CryptoPrefs::SetInt(kReviewLogKey, count);
    engine::Log::Info("review prompt shown ({} so far)", count);
}

int NimblyUtils::ReviewLogCount() { return CryptoPrefs::GetInt(kReviewLogKey, 0); }

void NimblyUtils::OpenPrivacyURL() { OpenURL(kPrivacyUrl); }

void NimblyUtils::OpenURL(const std::string& url) {
    engine::Log::Info("open url {}", url);
    WebPageView::Show(url);
}

}  // namespace kitrace

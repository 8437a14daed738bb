#include "game/publisher/AdPlaceholder.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/publisher/LocalizedTerm.h"

namespace kitrace {

namespace {
std::string FormatOne(const std::string& format, const std::string& value) {
    try {
        return fmt::format(fmt::runtime(format), value);
    } catch (const fmt::format_error&) {
        return format;  // an authored text without "{0}" shows as it is
    }
}
}  // namespace

void AdPlaceholder::Awake() {
    if (countdownText) countdownFormat_ = LocalizedTerm::TextOf(countdownText.Get());
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void AdPlaceholder::OnDestroy() {
    // Taken away without ending (a test, a scene tool): the request still gets its one end.
    if (finished_) {
        auto finished = std::move(finished_);
        finished_ = nullptr;
        finished(false);
    }
}

void AdPlaceholder::Run(const std::string& placement, std::function<void(bool)> finished, float leaveAfter) {
    finished_ = std::move(finished);
    elapsed_ = 0.0f;
    if (placementText) placementText->text = FormatOne(LocalizedTerm::TextOf(placementText.Get()), placement);
    ShowCountdown();
    StartTask(CountdownCr(leaveAfter));
}

void AdPlaceholder::Close() { Finish(false); }

int AdPlaceholder::SecondsLeft() const {
    return std::max(0, static_cast<int>(std::ceil(seconds - elapsed_ - 1e-4f)));
}

void AdPlaceholder::ShowCountdown() {
    if (countdownText) countdownText->text = FormatOne(countdownFormat_, std::to_string(SecondsLeft()));
}

engine::Task AdPlaceholder::CountdownCr(float leaveAfter) {
    // Game time, counted frame by frame: the same in every run. Summed frames fall a hair short
    // of whole seconds, hence the tolerance.
    while (true) {
        co_await engine::NextFrame();
        elapsed_ += engine::Time::deltaTime;
        ShowCountdown();
        if (leaveAfter >= 0.0f && elapsed_ >= leaveAfter - 1e-4f) {
            Finish(false);
            co_return;
        }
        if (elapsed_ >= seconds - 1e-4f) {
            Finish(true);
            co_return;
        }
    }
}

void AdPlaceholder::Finish(bool ranOut) {
    if (!finished_) return;  // ends once
    auto finished = std::move(finished_);
    finished_ = nullptr;
    if (closeButton) closeButton->interactable = false;
    engine::Destroy(sceneObject());
    finished(ranOut);
}

ENGINE_COMPONENT(AdPlaceholder, engine::Component) {
    b.Field("countdownText", &AdPlaceholder::countdownText)
        .Field("placementText", &AdPlaceholder::placementText)
        .Field("closeButton", &AdPlaceholder::closeButton)
        .Field("seconds", &AdPlaceholder::seconds);
}

}  // namespace kitrace

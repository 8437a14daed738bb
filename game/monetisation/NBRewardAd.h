#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/publisher/NimblyAdStatus.h"
#include "game/publisher/NimblySingleton.h"

namespace kitrace {

class PopupView;

/// The one front through which every rewarded video is requested: asks the kit and turns its
/// report into success or failure. The first of the five final statuses decides; whatever the
/// kit reports after it is dropped. A failure shows a notice for at most 2 seconds, and the
/// caller's failure action runs once, when that notice closes.
class NBRewardAd : public NimblySingleton<NBRewardAd> {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr float kNoticeSeconds = 2.0f;

    void ShowRV(const std::string& position, std::function<void()> success, std::function<void()> not_success, bool showPop);

    /// The notice's translated term for a final status other than SUCCESS.
    static const char* NoticeTerm(NimblyVideoStatus status);

private:
    void ShowNotice(const char* term, std::function<void()> not_success, bool showPop);
    engine::Task timeCount(engine::Ref<PopupView> notice);
};

}  // namespace kitrace

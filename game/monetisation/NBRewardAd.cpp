/*
 * Asks the ad manager for a rewarded video and reduces its status reports to one outcome for the
 * caller. The first final status decides: SUCCESS runs the success callback, and anything else
 * goes to ShowNotice, which either calls not_success at once or hands it to a popup with a timer.
 * If the component is gone by then, neither callback runs.
 */
#include "game/monetisation/NBRewardAd.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/publisher/NimblyAdManager.h"
#include "game/publisher/PopupView.h"
#include "game/publisher/TermTable.h"

namespace kitrace {

// ShowNotice translates the returned term when a popup is wanted, so a final status other than
// SUCCESS needs a case here; the default gives null.
const char* NBRewardAd::NoticeTerm(NimblyVideoStatus status) {
    switch (status) {
        case NimblyVideoStatus::NONET: return "AD/NONET";
        case NimblyVideoStatus::NOREADY: return "AD/NOREADY";
        case NimblyVideoStatus::FAIL:
        case NimblyVideoStatus::CANCEL: return "AD/BREAK";
        default: return nullptr;
    }
}

void NBRewardAd::ShowRV(const std::string& position, std::function<void()> success, std::function<void()> not_success,
                        bool showPop) {
    engine::Ref<NBRewardAd> self(this);
    // Held through a shared pointer so that copies of the callback see the same flag; a bool
    // captured by value would be separate in each copy.
    auto settled = std::make_shared<bool>(false);
    NimblyAdManager::Instance()->ShowVideo(
        [self, settled, success = std::move(success), not_success = std::move(not_success), showPop](NimblyVideoStatus status) {
            engine::Log::Info("NimblyAdManager NBRewardAd {}", StatusName(status));
            if (!IsFinal(status) || *settled) return;
            *settled = true;
            if (!self) return;
            if (status == NimblyVideoStatus::SUCCESS) {
                if (success) success();
                return;
            }
            self->ShowNotice(NoticeTerm(status), not_success, showPop);
        },
        NimblyVideoPlace(position, position, position));
}

void NBRewardAd::ShowNotice(const char* term, std::function<void()> not_success, bool showPop) {
    if (!showPop) {
        if (not_success) not_success();
        return;
    }
    PopupView* notice = PopupView::Show(std::move(not_success), false, LocalizedTerms::Translate(term), true);
    if (notice) StartTask(timeCount(notice));
}

engine::Task NBRewardAd::timeCount(engine::Ref<PopupView> notice) {
    co_await engine::WaitForSeconds(kNoticeSeconds);
    // Only the notice this timer was started for: it may have been confirmed already and
    // another one opened since.
    if (PopupView* open = notice.Get()) open->Dismiss();
}

ENGINE_COMPONENT(NBRewardAd, engine::Component) {}

}  // namespace kitrace

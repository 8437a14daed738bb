#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/progression/WaitForAbTestProgress.h"
#include "game/publisher/NimblyOnlineParam.h"

namespace OstraModules::CommandHandler {
class CommandHandlerController;
}

namespace kitrace {

/// Keeps each user in the A/B group they were first put in: the first start asks the publisher
/// kit for a test's value (waiting a bounded time), stores it, and from then on only the stored
/// value is used. Stored form: a compact JSON object of strings under "AbTestDictionary".
class AbTestController : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    static constexpr const char* PREFERENCES_KEY = "AbTestDictionary";
    /// Where a stored text that is not a JSON object of strings is kept instead of being lost.
    /// Damaged stored values are kept under this prefix followed by the UTC time.
    static constexpr const char* DAMAGED_PREFIX = "AbTestDictionary.damaged.";
    static constexpr int kDamagedCopiesKept = 5;

    std::map<std::string, std::string> AbTestDictionary;  ///< test key → stored value

    /// New object "AbTestController" with the controller, initialised; its debug commands go to
    /// the registry (when one is given).
    static AbTestController* Create(OstraModules::CommandHandler::CommandHandlerController* commandHandlerController);
    static AbTestController* Instance();

    /// Survives scene loads; becomes Instance; loads the stored values.
    void Initialize();
    void Load();
    void Save();
    std::string ToJson() const;

    /// The stored value for the parameter's key, or "off" when it was never decided.
    std::string GetAbTestValue(const NimblyOnlineParam& onlineParam) const;

    /// Decides the parameter once per installation: polls the kit every frame for up to
    /// maxWaitTime seconds, then stores its answer, or noResponseFromServerValue when it gave none.
    engine::Task WaitForAbTestCr(NimblyOnlineParam onlineParam, std::string noResponseFromServerValue, float maxWaitTime,
                                 std::shared_ptr<WaitForAbTestProgress> progress);
};

}  // namespace kitrace

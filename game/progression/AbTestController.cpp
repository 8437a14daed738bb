#include "game/progression/AbTestController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/progression/AbTestCommandHandler.h"
#include "game/publisher/NimblyUtils.h"

namespace kitrace {

namespace {
engine::Ref<AbTestController> instance;
}

AbTestController* AbTestController::Create(OstraModules::CommandHandler::CommandHandlerController* commandHandlerController) {
    engine::SceneObject* o = engine::SceneObject::Create("AbTestController");
    auto* controller = o->AddComponent<AbTestController>();
    controller->Initialize();
    if (commandHandlerController) commandHandlerController->RegisterCommandHandler<AbTestCommandHandler>();
    return controller;
}

AbTestController* AbTestController::Instance() { return instance.Get(); }

void AbTestController::Initialize() {
    engine::DontDestroyOnLoad(sceneObject());
    instance = this;
    Load();
}

void AbTestController::Load() {
    AbTestDictionary.clear();
    using Kind = engine::Prefs::Kind;
    const Kind kind = engine::Prefs::KindOf(PREFERENCES_KEY);
    if (kind == Kind::None) return;
    const std::string text = kind == Kind::Text ? engine::Prefs::GetString(PREFERENCES_KEY, "") : std::string();
    if (kind == Kind::Text && text.empty()) return;
    std::string problem;
    std::map<std::string, std::string> parsed;
    if (kind != Kind::Text) {
        problem = "stored as another kind than text";
    } else {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) problem = "not valid JSON";
        else if (!j.is_object()) problem = "not a JSON object";
        for (auto it = j.begin(); problem.empty() && it != j.end(); ++it) {
            if (it->is_string()) parsed[it.key()] = it->get<std::string>();
            else problem = "the value of \"" + it.key() + "\" is not a string";
        }
    }
    if (problem.empty()) {
        AbTestDictionary = std::move(parsed);
        return;
    }
    // The group must stay fixed once decided: keep the value as stored for support rather than
    // lose it, the last few copies each under its own time.
    const std::string copy = engine::Prefs::KeepCopy(PREFERENCES_KEY, DAMAGED_PREFIX, kDamagedCopiesKept);
    engine::Log::Warning("AbTestController: the stored A/B values are damaged ({}); kept them under \"{}\" and started empty",
                         problem, copy);
}

std::string AbTestController::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : AbTestDictionary) j[key] = value;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AbTestController::Save() { engine::Prefs::SetString(PREFERENCES_KEY, ToJson()); }

std::string AbTestController::GetAbTestValue(const NimblyOnlineParam& onlineParam) const {
    const auto it = AbTestDictionary.find(onlineParam.Key);
    return it == AbTestDictionary.end() ? std::string("off") : it->second;
}

engine::Task AbTestController::WaitForAbTestCr(NimblyOnlineParam onlineParam, std::string noResponseFromServerValue,
                                               float maxWaitTime, std::shared_ptr<WaitForAbTestProgress> progress) {
    if (!progress) progress = std::make_shared<WaitForAbTestProgress>();
    engine::Ref<AbTestController> self(this);
    engine::Log::Info("AbTestController.WaitForAbTestCr");
    progress->t = 0.0f;
    if (AbTestDictionary.contains(onlineParam.Key)) {
        progress->t = 1.0f;
        co_return;
    }
    const double startTime = engine::Time::timeAsDouble;
    std::string value = noResponseFromServerValue;
    while (true) {
        const std::string v = NimblyUtils::OnlineParametersStringByNimblySDK(onlineParam);
        const float elapsed = static_cast<float>(engine::Time::timeAsDouble - startTime);
        progress->t = maxWaitTime > 0.0f ? elapsed / maxWaitTime : 1.0f;
        if (v != onlineParam.DefaultValue) {
            value = v;
            engine::Log::Info("AbTestController.timeSpent: {}", elapsed);
            engine::Log::Info("AbTestController.value: {}", v);
            break;
        }
        if (elapsed > maxWaitTime) break;
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    progress->t = 1.0f;
    engine::Log::Info("AbTestController.valueFromServer: {}", value);
    AbTestDictionary[onlineParam.Key] = value;
    Save();
    co_await engine::NextFrame();
}

ENGINE_COMPONENT(AbTestController, engine::Component) {}

}  // namespace kitrace

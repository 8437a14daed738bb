#include "engine/platform/Haptics.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

ENGINE_ENUM(engine::HapticTypes, {{engine::HapticTypes::Selection, "Selection"},
                                  {engine::HapticTypes::Success, "Success"},
                                  {engine::HapticTypes::Warning, "Warning"},
                                  {engine::HapticTypes::Failure, "Failure"},
                                  {engine::HapticTypes::LightImpact, "LightImpact"},
                                  {engine::HapticTypes::MediumImpact, "MediumImpact"},
                                  {engine::HapticTypes::HeavyImpact, "HeavyImpact"},
                                  {engine::HapticTypes::RigidImpact, "RigidImpact"},
                                  {engine::HapticTypes::SoftImpact, "SoftImpact"},
                                  {engine::HapticTypes::None, "None"}});

namespace engine {

bool Haptics::IsSupported() {
    if (supported_ < 0) {
        const char* env = std::getenv("KITRACE_HAPTICS");
        supported_ = (env && std::strcmp(env, "0") == 0) ? 0 : 1;
    }
    return supported_ == 1;
}

void Haptics::SetSupported(bool supported) { supported_ = supported ? 1 : 0; }

void Haptics::Play(HapticTypes type) {
    const int index = static_cast<int>(type);
    if (!IsSupported() || index < 0 || index >= kKinds) return;
    ++counts_[static_cast<std::size_t>(index)];
    Log::Info("Haptics: {}", Name(type));
}

int Haptics::Count(HapticTypes type) {
    const int index = static_cast<int>(type);
    return (index < 0 || index >= kKinds) ? 0 : counts_[static_cast<std::size_t>(index)];
}

int Haptics::TotalCount() {
    int total = 0;
    for (int c : counts_) total += c;
    return total;
}

void Haptics::ResetCounts() { counts_.fill(0); }

const char* Haptics::Name(HapticTypes type) {
    for (const auto& [value, name] : EnumNames<HapticTypes>::Get())
        if (value == type) return name;
    return "Unknown";
}

}  // namespace engine

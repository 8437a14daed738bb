/*
 * Stands in for a vibrator by counting pulses per kind. Play drops a pulse when support is off or
 * the kind is out of range, otherwise bumps its counter and optionally logs it. Count, TotalCount
 * and Summary read those same static counters until ResetCounts clears them.
 */
#include "engine/platform/Haptics.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

// Name searches this table, so a kind without a row here would show up as "Unknown".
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
    // A negative value means undecided: the environment is read on the first query and the answer
    // kept. Only the exact text "0" turns support off. A SetSupported call made earlier settles
    // the flag, and the variable is then not read.
    if (supported_ < 0) {
        const char* env = std::getenv("KITRACE_HAPTICS");
        supported_ = (env && std::strcmp(env, "0") == 0) ? 0 : 1;
    }
    return supported_ == 1;
}

void Haptics::SetSupported(bool supported) { supported_ = supported ? 1 : 0; }

void Haptics::Play(HapticTypes type) {
    const int index = static_cast<int>(type);
    // The value is used as an array index, so a number cast from outside the enum must stop here.
    // A new kind needs kKinds raised too, or its pulses are dropped.
    if (!IsSupported() || index < 0 || index >= kKinds) return;
    ++counts_[static_cast<std::size_t>(index)];
    if (logEachPulse_) Log::Debug("Haptics: {}", Name(type));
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

std::string Haptics::Summary() {
    const int total = TotalCount();
    if (total == 0) return "Haptics: no pulses";
    std::string kinds;
    // Kinds come out in enum order, not by count, and unused ones are left out: two Success and
    // one LightImpact give "Haptics: 3 pulses (Success 2, LightImpact 1)".
    for (int i = 0; i < kKinds; ++i) {
        if (counts_[static_cast<std::size_t>(i)] == 0) continue;
        if (!kinds.empty()) kinds += ", ";
        kinds += std::string(Name(static_cast<HapticTypes>(i))) + " " + std::to_string(counts_[static_cast<std::size_t>(i)]);
    }
    return "Haptics: " + std::to_string(total) + (total == 1 ? " pulse (" : " pulses (") + kinds + ")";
}

const char* Haptics::Name(HapticTypes type) {
    for (const auto& [value, name] : EnumNames<HapticTypes>::Get())
        if (value == type) return name;
    return "Unknown";
}

}  // namespace engine

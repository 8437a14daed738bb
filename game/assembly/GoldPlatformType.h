#pragma once
#include "engine/core/Reflect.h"

namespace kitrace {

/// Which set of gold-item platforms a stage's assembly area gets.
enum class GoldPlatformType { None = 0, CenteredRaised = 1, DoubleRaised = 2, RandomFromAir = 3 };

}  // namespace kitrace

template <> const std::vector<std::pair<kitrace::GoldPlatformType, const char*>>& engine::EnumNames<kitrace::GoldPlatformType>::Get();

/*
 * Pairs each platform kind with its text name for reflection; a new kind needs its own pair here.
 */
#include "game/assembly/GoldPlatformType.h"

using kitrace::GoldPlatformType;
ENGINE_ENUM(GoldPlatformType, {{GoldPlatformType::None, "None"},
                               {GoldPlatformType::CenteredRaised, "CenteredRaised"},
                               {GoldPlatformType::DoubleRaised, "DoubleRaised"},
                               {GoldPlatformType::RandomFromAir, "RandomFromAir"}})

/*
 * Registers the text name of each UnlockType value for reflection.
 */
#include "game/progression/UnlockType.h"

using kitrace::UnlockType;
ENGINE_ENUM(UnlockType, {{UnlockType::CoinShop, "CoinShop"}, {UnlockType::VideoShop, "VideoShop"}, {UnlockType::OneTimeOffer, "OneTimeOffer"}})

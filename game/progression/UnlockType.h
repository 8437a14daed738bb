#pragma once
#include "engine/core/Reflect.h"

namespace kitrace {

/// How a character or colour is obtained; says what its price counts.
enum class UnlockType {
    CoinShop = 0,      ///< bought in the shop; price in coins
    VideoShop = 1,     ///< unlocked in the shop by rewarded videos; price = videos needed
    OneTimeOffer = 2,  ///< only through a one-time offer; hidden in the shop until owned
};

}  // namespace kitrace

template <> const std::vector<std::pair<kitrace::UnlockType, const char*>>& engine::EnumNames<kitrace::UnlockType>::Get();

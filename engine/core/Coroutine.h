#pragma once
// The one place the coroutine header is included, so a toolchain that only has
// <experimental/coroutine> needs a change here and nowhere else.
#include <coroutine>

namespace engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co

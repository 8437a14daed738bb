#pragma once
#include "game/screens/UIView.h"

namespace OstraModules::UI {

/// The view of screens that need no code of their own.
class DummyView : public UIView {};

}  // namespace OstraModules::UI

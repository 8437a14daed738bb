#pragma once
#include <string>
#include <vector>

#include "engine/ui/DebugConsole.h"

namespace OstraModules::Notifications {

/// The debug console's "ListNotifications" (what a phone would show, and when) and
/// "LoseFocus" (sends the game to the background, as leaving it on a phone would).
class NotificationsCommandHandler {
public:
    static const char* Name() { return "NotificationsCommandHandler"; }
    static std::vector<engine::ConsoleCommand> Commands();
};

}  // namespace OstraModules::Notifications

/*
 * Supplies two debug console commands whose handlers ignore their arguments: one answers with the
 * stored notification schedule as text, the other tells the running engine that the application
 * lost focus and confirms it.
 */
#include "game/modules/Notifications/NotificationsCommandHandler.h"

#include "engine/core/Engine.h"
#include "game/modules/Notifications/LocalNotificationService.h"

namespace OstraModules::Notifications {

std::vector<engine::ConsoleCommand> NotificationsCommandHandler::Commands() {
    return {
        {"ListNotifications", {}, [](const std::vector<std::string>&) { return LocalNotificationService::Describe(); }},
        {"LoseFocus", {}, [](const std::vector<std::string>&) {
             engine::Engine::Current().SendApplicationFocus(false);
             return std::string("focus lost");
         }},
    };
}

}  // namespace OstraModules::Notifications

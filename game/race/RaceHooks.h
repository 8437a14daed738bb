#pragma once
#include <functional>
#include <string>

#include "engine/core/Template.h"
#include "game/progression/ColorStub.h"
#include "game/vehicles/VehicleType.h"

namespace engine {
class SceneObject;
}

namespace kitrace {

class AssembleArea;

/// Seams to the racers, their controls and the vehicles, which build on the race subsystem and
/// fill these in when they start. Racers and vehicles are passed as their scene objects. Unset
/// hooks are skipped: the layout then stands without anyone driving it.
struct RaceHooks {
    /// Sets a fresh racer copy up: name, model, colour, and the user's touch control or a
    /// computer control.
    std::function<void(engine::SceneObject& racer, const std::string& name, const engine::TemplateRef& model,
                       const ColorStub& color, bool isUser)>
        initializeRacer;
    /// Gives a computer racer a name.
    std::function<std::string()> randomName;
    std::function<void(engine::SceneObject& racer, AssembleArea& area)> startControl;
    std::function<void(engine::SceneObject& racer)> stopLogic;
    std::function<void(engine::SceneObject& racer)> restartLogic;
    std::function<void(engine::SceneObject& racer, const ColorStub& color)> setCharacterColor;
    /// Makes the race camera follow the user's racer at once.
    std::function<void(engine::SceneObject& racer)> followUser;
    /// Sets a parked vehicle up for its racer; startPlatform is the parking platform it stands on,
    /// which the vehicle must never treat as a new one.
    std::function<void(engine::SceneObject& vehicle, engine::SceneObject& racer, VehicleType kind,
                       engine::SceneObject* startPlatform)>
        initializeVehicle;

    static RaceHooks& Get() {
        static RaceHooks hooks;
        return hooks;
    }
};

}  // namespace kitrace

#pragma once
#include <functional>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace kitrace {

/// Seams from the goal area to the racers and the race camera, which build on the course and
/// fill these in when they start. Unset, the podium still places racers and moves the scene's
/// main camera; only the gestures are skipped.
struct CourseHooks {
    /// The podium winner's gesture ("Dance").
    std::function<void(engine::SceneObject& racer)> startDancing;
    /// Every other podium racer's gesture ("Sad").
    std::function<void(engine::SceneObject& racer)> startCrying;
    /// Stops the race camera following anything and returns the transform to glide to the
    /// podium view (the camera's own); none falls back to the main camera.
    std::function<engine::Transform*()> releaseRaceCamera;

    static CourseHooks& Get() {
        static CourseHooks hooks;
        return hooks;
    }
};

}  // namespace kitrace

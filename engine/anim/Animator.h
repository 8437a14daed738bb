#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

/// Plays an AnimatorController on the named children of its object. Triggers switch a layer to
/// the state they name at once, cross-fading over the state's fade time; a clip that does not
/// loop moves on to its `next` state at its end. Poses are written in the late step, so they
/// sit on top of whatever moved the object during the frame.
///
///     { "type": "Animator", "controller": "@clips/Racer" }
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;  ///< playback speed of every layer, on top of each state's own speed

    void Awake() override;
    void LateUpdate() override;

    /// Runs nobody watches (headless): states, fades and transitions advance as ever, but no pose
    /// is sampled or written to the bones. Off by default; the headless runners turn it on.
    static void SetPosesSkipped(bool skipped) { posesSkipped_ = skipped; }
    static bool posesSkipped() { return posesSkipped_; }

    void SetTrigger(const std::string& triggerName);
    /// Switches straight to the state (no fade).
    void Play(const std::string& stateName);
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    /// The layer's current state name; "" when empty.
    std::string CurrentStateName(int layer) const;
    /// Seconds the layer's current state takes to play once at its own speed (the playback
    /// speed aside); 0 when the layer is empty or the state has no clip.
    float GetCurrentStateLength(int layer) const;
    /// Back to the start: every layer in its default state, every animated child at its rest pose.
    void Rebind();
    /// Advances by seconds and writes the pose (the late step does this with the frame time).
    void Advance(float seconds);

private:
    struct Binding {
        Ref<Transform> target;
        Vector3 restPosition{0, 0, 0};
        Quaternion restRotation{1, 0, 0, 0};
        Vector3 restScale{1, 1, 1};
        bool touched = false;  ///< some state ever moved it (only those are written)
    };
    struct Pose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        bool set = false;
    };
    struct LayerRun {
        int state = -1, previous = -1;
        float time = 0.0f, previousTime = 0.0f;
        float fade = 0.0f, fadeLength = 0.0f;  ///< seconds into the cross-fade, and its length
        float weight = 1.0f;
    };
    void EnsureLayers();
    void Enter(int stateIndex, bool fade);
    int BindingFor(const std::string& path);
    void SampleState(int stateIndex, float time, std::vector<Pose>& out);
    void WritePose();

    std::vector<Binding> bindings_;
    std::map<std::string, int> bindingByPath_;
    std::vector<LayerRun> layers_;
    static inline bool posesSkipped_ = false;
};

}  // namespace engine

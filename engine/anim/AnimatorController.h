#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Assets.h"

namespace engine {

/// One state of an animator layer: a clip, the trigger that enters it from any state, and
/// where a clip that does not loop goes when it ends.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    int layer = 0;
    std::string trigger;     ///< "" : the state's own name
    float fade = 0.15f;      ///< seconds of cross-fade into this state
    std::string next;        ///< state entered when a non-looping clip ends; "" holds its last pose
    float speed = 1.0f;      ///< clip seconds per game second
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;     ///< entered at start; "" : the layer is empty until triggered
    float defaultWeight = 1.0f;   ///< layer 0 always counts fully
};

/// States and layers shared by every character (assets/clips/<Name>.json, type
/// "AnimatorController"). Later layers override earlier ones by their weight on the parts their
/// clips move.
class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorState> states;

    /// Index of the state, or -1.
    int FindState(const std::string& stateName) const;
    /// Index of the state entered by the trigger, or -1.
    int FindTrigger(const std::string& triggerName) const;
};

}  // namespace engine

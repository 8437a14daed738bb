/*
 * Runs one state per controller layer and turns the clips of those states into local positions and
 * rotations on the object's children. Each late step Advance moves state times and cross-fades on,
 * follows `next` links, then has WritePose blend the layers in order, starting from the rest pose.
 * Enter is the one place a state starts, and it binds the clip's parts so that their rest pose is
 * recorded before the clip moves them. Layers store indices into the controller's states, so a
 * replaced controller needs a Rebind before playback goes on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::Awake() { EnsureLayers(); }

void Animator::EnsureLayers() {
    // Filled layers mean the setup is done, which makes repeated calls cheap. The methods that
    // change playback call this first, so they also work before Awake or when the controller was
    // assigned later.
    if (!controller || !layers_.empty()) return;
    // A controller that lists no layers still gets one, because states default to layer 0.
    layers_.resize(std::max<std::size_t>(controller->layers.size(), 1));
    for (std::size_t i = 0; i < controller->layers.size(); ++i) {
        const AnimatorLayer& layer = controller->layers[i];
        layers_[i].weight = i == 0 ? 1.0f : layer.defaultWeight;
        if (!layer.defaultState.empty()) {
            const int state = controller->FindState(layer.defaultState);
            if (state < 0) Log::Warning("Animator: no state \"{}\" for layer {}", layer.defaultState, layer.name);
            else Enter(state, false);
        }
    }
}

void Animator::SetTrigger(const std::string& triggerName) {
    EnsureLayers();
    const int state = controller ? controller->FindTrigger(triggerName) : -1;
    if (state < 0) {
        Log::Debug("Animator: {} has no state for the trigger \"{}\"", name(), triggerName);
        return;
    }
    Enter(state, true);
}

void Animator::Play(const std::string& stateName) {
    EnsureLayers();
    const int state = controller ? controller->FindState(stateName) : -1;
    if (state >= 0) Enter(state, false);
}

// Starts a state on the layer it names and leaves the other layers alone. The index must be valid;
// a state whose layer does not exist is ignored.
void Animator::Enter(int stateIndex, bool fade) {
    const AnimatorState& s = controller->states[static_cast<std::size_t>(stateIndex)];
    if (s.layer < 0 || s.layer >= static_cast<int>(layers_.size())) return;
    LayerRun& run = layers_[static_cast<std::size_t>(s.layer)];
    // Only one outgoing state is kept. Entering C while A fades into B drops A and fades from B at
    // its current time. An empty layer has nothing to fade from, so the state shows at once.
    if (fade && run.state >= 0 && s.fade > 0.0f) {
        run.previous = run.state;
        run.previousTime = run.time;
        run.fade = 0.0f;
        run.fadeLength = s.fade;
    } else {
        run.previous = -1;
        run.fadeLength = 0.0f;
    }
    run.state = stateIndex;
    run.time = 0.0f;
    // Bind the parts the clip moves now, while they still stand in their rest pose.
    if (s.clip)
        for (const ClipTrack& track : s.clip->tracks) BindingFor(track.path);
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureLayers();
    // Layer 0 is refused, because it is the base the others blend over and GetLayerWeight reports
    // it as 1.
    if (layer > 0 && layer < static_cast<int>(layers_.size()))
        layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1.0f;
    return (layer > 0 && layer < static_cast<int>(layers_.size())) ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

std::string Animator::CurrentStateName(int layer) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const int state = layers_[static_cast<std::size_t>(layer)].state;
    return state < 0 ? std::string() : controller->states[static_cast<std::size_t>(state)].name;
}

int Animator::BindingFor(const std::string& path) {
    // Misses are remembered as -1 too, so a child added after a failed lookup is not found later.
    if (auto it = bindingByPath_.find(path); it != bindingByPath_.end()) return it->second;
    Transform* target = path.empty() ? transform() : transform()->Find(path);
    int index = -1;
    if (target) {
        Binding b;
        b.target = target;
        // The rest pose is whatever the part holds at its first binding. It is never captured
        // again, not even by Rebind, as every later pose is built from it.
        b.restPosition = target->localPosition();
        b.restRotation = target->localRotation();
        b.restScale = target->localScale();
        bindings_.push_back(b);
        index = static_cast<int>(bindings_.size()) - 1;
    }
    bindingByPath_[path] = index;
    return index;
}

void Animator::LateUpdate() { Advance(Time::deltaTime); }

float Animator::GetCurrentStateLength(int layer) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
    const int state = layers_[static_cast<std::size_t>(layer)].state;
    if (state < 0) return 0.0f;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state)];
    // A stopped state would divide by zero. A 0.5 second clip at speed 2 takes 0.25 seconds.
    if (!s.clip || s.speed == 0.0f) return 0.0f;
    return s.clip->length / std::fabs(s.speed);
}

void Animator::Rebind() {
    for (Binding& b : bindings_)
        if (b.target && b.touched) {
            b.target->SetLocalPosition(b.restPosition);
            b.target->SetLocalRotation(b.restRotation);
        }
    // Clearing the layers makes EnsureLayers build them anew, which also returns weights set by
    // SetLayerWeight to their defaults. Bindings stay, with their rest poses.
    layers_.clear();
    EnsureLayers();
}

void Animator::Advance(float seconds) {
    // The animator's speed scales fades as well as clips, whereas a state's own speed only scales
    // its clip time.
    seconds *= speed;
    EnsureLayers();
    if (!controller) return;
    for (LayerRun& run : layers_) {
        if (run.state < 0) continue;
        const AnimatorState& s = controller->states[static_cast<std::size_t>(run.state)];
        run.time += seconds * s.speed;
        if (run.previous >= 0) {
            // The outgoing clip keeps playing during the fade instead of freezing.
            run.previousTime += seconds * controller->states[static_cast<std::size_t>(run.previous)].speed;
            run.fade += seconds;
            if (run.fade >= run.fadeLength) run.previous = -1;
        }
        // Enter starts the next state at 0, so the overshoot is dropped: a 0.5 second clip caught
        // at 0.52 hands over at 0, not 0.02.
        if (s.clip && !s.clip->loop && !s.next.empty() && run.time >= s.clip->length) {
            const int next = controller->FindState(s.next);
            if (next >= 0) Enter(next, true);
        }
    }
    if (!posesSkipped_) WritePose();
}

// Fills the entries of the parts this state's clip moves with full local poses, not offsets, and
// leaves the rest unset. `out` is indexed like bindings_ and must already cover the clip's parts,
// which Enter has bound.
void Animator::SampleState(int stateIndex, float time, std::vector<Pose>& out) {
    const AnimatorState& s = controller->states[static_cast<std::size_t>(stateIndex)];
    if (!s.clip) return;
    const float t = s.clip->WrapTime(time);
    for (const ClipTrack& track : s.clip->tracks) {
        const int index = BindingFor(track.path);
        if (index < 0) continue;
        Binding& b = bindings_[static_cast<std::size_t>(index)];
        b.touched = true;
        const Quaternion turn = track.rotation.empty() ? Quaternion(1, 0, 0, 0) : math::Euler(ClipTrack::Sample(track.rotation, t));
        // The pivot is given in the unscaled part, so the rest scale brings it to size: (0, 0.5,
        // 0) on a part 0.6 high becomes (0, 0.3, 0).
        const Vector3 pivot = b.restScale * track.pivot;
        const Vector3 pivotInParent = b.restPosition + b.restRotation * pivot;
        Pose& p = out[static_cast<std::size_t>(index)];
        p.rotation = b.restRotation * turn;
        // Moves the part so that the turned pivot lands where it was at rest. With rest position
        // 0, no rest rotation and pivot (0, 0.3, 0), a half turn about z puts the pivot at (0,
        // -0.3, 0), so the part moves to (0, 0.6, 0). Without a turn the pivot terms cancel.
        p.position = pivotInParent - p.rotation * pivot + ClipTrack::Sample(track.position, t);
        p.set = true;
    }
}

void Animator::WritePose() {
    std::vector<Pose> result(bindings_.size());
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        result[i].position = bindings_[i].restPosition;
        result[i].rotation = bindings_[i].restRotation;
    }
    for (const LayerRun& run : layers_) {
        if (run.state < 0 || run.weight <= 0.0f) continue;
        std::vector<Pose> current(bindings_.size()), previous(bindings_.size());
        SampleState(run.state, run.time, current);
        const bool fading = run.previous >= 0 && run.fadeLength > 0.0f;
        if (fading) SampleState(run.previous, run.previousTime, previous);
        const float blend = fading ? std::clamp(run.fade / run.fadeLength, 0.0f, 1.0f) : 1.0f;
        // The loop above may have bound new parts.
        result.resize(bindings_.size());
        current.resize(bindings_.size());
        previous.resize(bindings_.size());
        for (std::size_t i = 0; i < bindings_.size(); ++i) {
            if (!current[i].set && !previous[i].set) continue;
            // A part moved by only one of the two states fades from or to what the layers below
            // produced.
            const Pose from = previous[i].set ? previous[i] : Pose{result[i].position, result[i].rotation, true};
            const Pose to = current[i].set ? current[i] : Pose{result[i].position, result[i].rotation, true};
            const Vector3 pos = from.position + (to.position - from.position) * blend;
            const Quaternion rot = math::Slerp(from.rotation, to.rotation, blend);
            // The weight applies after the fade: from 0 to 4 at blend 0.25 gives 1, and weight 0.5
            // over a lower result of 0 leaves 0.5.
            result[i].position = result[i].position + (pos - result[i].position) * run.weight;
            result[i].rotation = math::Slerp(result[i].rotation, rot, run.weight);
        }
    }
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        // `touched` is never reset, so a part whose clip has ended is still written, back to its
        // rest pose. Parts no state has sampled stay free for other code to move.
        if (!b.touched || !b.target) continue;
        b.target->SetLocalPosition(result[i].position);
        b.target->SetLocalRotation(result[i].rotation);
    }
}

}  // namespace engine

using engine::Animator;
ENGINE_COMPONENT(Animator, engine::Component) { b.Field("controller", &Animator::controller).Field("speed", &Animator::speed); }

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace kitrace {

/// Reports how far the user gets in a level the first time: each checkpoint beyond the furthest
/// one reached before in the same level is one design event and one kit event. Lives in the game
/// scene, so its running index restarts with every load.
class EventCheckpointLogger : public engine::Component {
public:
    static inline engine::Ref<EventCheckpointLogger> Instance;

    int checkPointIndex = 0;  ///< checkpoints reached since the game scene was loaded

    bool WantsFrameHooks() const override { return false; }
    void Awake() override { Instance = this; }

    /// Nothing in a tournament; else counts the checkpoint and reports it when it is new for the
    /// level: "FirstTimeReachedCheckpoint:00012:03_Assemble_End" and ("Stage", "finish", "12:03_Assemble_End").
    /// save false: the caller saves the record right after (the win's one write, which must carry
    /// the count, the level and the checkpoint together).
    void LogCheckpoint(const std::string& checkpointId, bool save = true);
};

}  // namespace kitrace

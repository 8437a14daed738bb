#pragma once
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

/// Recorded input to replay (--script FILE, tests). One event per line, by logic frame number
/// (the first logic frame after the script is attached is frame 1):
///
///     # comment
///     120 down 270 480          press at pixel (270, 480), origin bottom-left
///     130 move 300 500
///     140 up 300 500
///     150 down 100 100 2        a trailing number is the finger (0, the default, is the mouse)
///     160 cancel 100 100 2
///     200 key grave             a key press: grave/backquote, escape, return, space, tab,
///                               backspace, a single character, or an SDL key name
///
/// Events of one frame apply in file order.
struct InputScriptEvent {
    int frame = 1;
    bool isKey = false;
    PointerEvent pointer;
    int keycode = 0;
};

class InputScript {
public:
    /// Throws std::runtime_error "<file>:<line>: <what was expected>" on a bad line.
    static InputScript Parse(const std::string& text, const std::string& fileName);
    static InputScript Load(const std::string& path);

    /// Queues the events of `frame` into Input.
    void QueueFrame(int frame);
    const std::vector<InputScriptEvent>& events() const { return events_; }
    int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<InputScriptEvent> events_;  ///< sorted by frame, file order within a frame
    std::size_t next_ = 0;
};

}  // namespace engine

#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

struct QueuedEvent {
    bool isKey = false;
    PointerEvent pointer;
    int key = 0;
};

struct State {
    std::vector<QueuedEvent> queue;
    // Primary pointer: the mouse or the first finger down; further fingers do not move it.
    bool held = false, pressed = false, released = false;
    int owner = -1;  ///< finger holding the primary pointer, -1 when free
    bool handOverPending = false;
    Vector2 position{0, 0};
    std::vector<Touch> touches;  ///< fingers (not the mouse), in the order they went down
    std::vector<int> keysDown;
    Vector2 screen{540, 960};
};

State& S() {
    static State s;
    return s;
}

Touch* FindTouch(int finger) {
    for (Touch& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool Ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

void ApplyDown(const PointerEvent& e) {
    State& s = S();
    if (e.fingerId != 0) {
        if (Touch* t = FindTouch(e.fingerId); t && !Ended(*t)) {
            t->deltaPosition += e.position - t->position;  // a repeated down acts as a move
            t->position = e.position;
        } else if (t) {
            *t = Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began};  // up and down again this frame
        } else {
            s.touches.push_back(Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began});
        }
    }
    if (!s.held) {
        s.held = true;
        s.pressed = true;
        s.owner = e.fingerId;
        s.position = e.position;
        s.handOverPending = false;
    }
}

void ApplyMove(const PointerEvent& e) {
    State& s = S();
    if (e.fingerId != 0)
        if (Touch* t = FindTouch(e.fingerId); t && !Ended(*t)) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
    // The mouse moves the pointer even without a button held (hover), a finger only its own.
    if ((s.held && s.owner == e.fingerId) || (!s.held && e.fingerId == 0)) s.position = e.position;
}

void ApplyUp(const PointerEvent& e, bool cancel) {
    State& s = S();
    if (e.fingerId != 0)
        if (Touch* t = FindTouch(e.fingerId); t && !Ended(*t)) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        }
    if (s.held && s.owner == e.fingerId) {
        s.held = false;
        s.released = true;
        s.owner = -1;
        s.position = e.position;
        s.handOverPending = true;
    }
}

}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().released; }
Vector2 Input::mousePosition() { return S().position; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
const std::vector<Touch>& Input::touches() { return S().touches; }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + ") with " + std::to_string(t.size()) +
                                " touches");
    return t[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(int key) {
    const auto& k = S().keysDown;
    return std::find(k.begin(), k.end(), key) != k.end();
}

void Input::Queue(const PointerEvent& e) { S().queue.push_back({false, e, 0}); }
void Input::QueueKey(int key) { S().queue.push_back({true, {}, key}); }

void Input::Snapshot() {
    State& s = S();
    // Last frame's ended touches go; the rest start this frame stationary.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), Ended), s.touches.end());
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    s.pressed = s.released = false;
    s.keysDown.clear();
    // The primary finger lifted last frame while another stayed down: that one takes over now,
    // as a fresh press where it is, so a thumb swap never jumps the stick.
    if (s.handOverPending && !s.held && !s.touches.empty()) {
        const Touch& next = s.touches.front();
        s.held = s.pressed = true;
        s.owner = next.fingerId;
        s.position = next.position;
    }
    s.handOverPending = false;
    const auto queue = std::move(s.queue);
    s.queue.clear();
    for (const QueuedEvent& q : queue) {
        if (q.isKey) {
            s.keysDown.push_back(q.key);
            continue;
        }
        switch (q.pointer.kind) {
            case PointerEvent::Kind::Down: ApplyDown(q.pointer); break;
            case PointerEvent::Kind::Move: ApplyMove(q.pointer); break;
            case PointerEvent::Kind::Up: ApplyUp(q.pointer, false); break;
            case PointerEvent::Kind::Cancel: ApplyUp(q.pointer, true); break;
        }
    }
}

void Input::Reset() {
    const Vector2 screen = S().screen;
    S() = State{};
    S().screen = screen;
}

Vector2 Input::screenSize() { return S().screen; }
void Input::SetScreenSize(Vector2 size) { S().screen = size; }

}  // namespace engine

/*
 * Turns the text of an input script into a list of events ordered by frame and hands them to Input
 * one frame at a time. Load reads a file and passes it to Parse, which stops at the first bad line
 * with an exception. QueueFrame walks the list with a cursor that only moves forward, so a script
 * plays once and frames must be asked for in rising order.
 */
#include "engine/input/InputScript.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// Returns 0 for an unknown name, which Parse reports as an error. The names listed here are tried
// first, the rest is left to SDL.
int KeyFromName(const std::string& name) {
    if (name == "grave" || name == "backquote" || name == "`") return SDLK_BACKQUOTE;
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "return" || name == "enter") return SDLK_RETURN;
    if (name == "space") return SDLK_SPACE;
    if (name == "tab") return SDLK_TAB;
    if (name == "backspace") return SDLK_BACKSPACE;
    // SDL's keycodes for letters are the lower-case characters, so "A" and "a" both give 97.
    if (name.size() == 1) return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[0])));
    const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    return k == SDLK_UNKNOWN ? 0 : k;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut comes before the words are split, so a line holding only a comment still counts
        // for line numbers but adds no event.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto fail = [&](const std::string& expected) {
            throw std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": expected " + expected + ", got \"" +
                                     line + "\"");
        };
        // Every number in a script is a frame, a pixel or a finger: far inside ±1e9. Checking
        // the range before any conversion keeps nan, inf and 1e300 from reaching an int or float.
        auto number = [&](const std::string& s, bool integer) {
            // The count of characters read catches trailing text: "12px" yields 12 with 2 of 4
            // characters used, and is refused.
            std::size_t used = 0;
            double v = 0;
            try {
                v = std::stod(s, &used);
            } catch (const std::exception&) {
                // No word is empty, so a count of 0 always fails the check below.
                used = 0;
            }
            if (used != s.size() || !std::isfinite(v) || (integer && v != std::floor(v)))
                fail(integer ? "a whole number" : "a number");
            if (std::fabs(v) > 1e9) fail("a number from -1e9 to 1e9");
            return v;
        };
        InputScriptEvent e;
        const double frame = number(w[0], true);
        if (frame < 1 || frame > 1e9) fail("a logic frame number of 1 or more");
        e.frame = static_cast<int>(frame);
        if (w.size() < 2) fail("\"<frame> down|move|up|cancel <x> <y> [finger]\" or \"<frame> key <name>\"");
        if (w[1] == "key") {
            if (w.size() != 3) fail("\"<frame> key <name>\"");
            e.isKey = true;
            e.keycode = KeyFromName(w[2]);
            if (!e.keycode) fail("a key name (grave, escape, return, space, a character, or an SDL key name)");
        } else {
            using K = PointerEvent::Kind;
            const std::string& k = w[1];
            if (k == "down") e.pointer.kind = K::Down;
            else if (k == "move") e.pointer.kind = K::Move;
            else if (k == "up") e.pointer.kind = K::Up;
            else if (k == "cancel") e.pointer.kind = K::Cancel;
            else fail("down, move, up, cancel or key");
            if (w.size() != 4 && w.size() != 5) fail("\"<frame> " + k + " <x> <y> [finger]\"");
            e.pointer.position = {static_cast<float>(number(w[2], false)), static_cast<float>(number(w[3], false))};
            if (w.size() == 5) {
                const double f = number(w[4], true);
                if (f < 0 || f > 1000) fail("a finger number 0..1000");
                e.pointer.fingerId = static_cast<int>(f);
            }
        }
        script.events_.push_back(e);
    }
    // Lines may be written in any frame order. The stable sort puts frame 120 before 140 and keeps
    // file order within a frame, so a down stays ahead of its up.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    // A folder opens as a stream and reads as nothing: an empty script nobody asked for.
    std::error_code ec;
    // With an error code the test doesn't throw; a missing path gives false and fails at the open
    // below.
    if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("the input script " + path + " is a folder, not a file");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the input script " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

void InputScript::QueueFrame(int frame) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames already past
    // With events at 120, 120 and 130, frame 120 queues two and leaves the cursor on the third,
    // which waits until 130.
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const InputScriptEvent& e = events_[next_];
        if (e.isKey) Input::QueueKey(e.keycode);
        else Input::Queue(e.pointer);
    }
}

}  // namespace engine

// Recorded input scripts (--script FILE) come from users' disks: any text either parses into
// events the frame loop can replay or is refused with a message; it never crashes.
#include <cmath>
#include <stdexcept>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::InputScript;
    InputScript script;
    try {
        script = InputScript::Parse(kitrace::fuzz::Text(data, size), "fuzz.txt");
    } catch (const std::runtime_error& e) {
        FUZZ_EXPECT(std::string(e.what()).rfind("fuzz.txt:", 0) == 0);
        return 0;
    }
    int previous = 1;
    for (const auto& e : script.events()) {
        FUZZ_EXPECT(e.frame >= previous);
        previous = e.frame;
        if (e.isKey) {
            FUZZ_EXPECT(e.keycode != 0);
        } else {
            FUZZ_EXPECT(std::isfinite(e.pointer.position.x) && std::isfinite(e.pointer.position.y));
            FUZZ_EXPECT(e.pointer.fingerId >= 0 && e.pointer.fingerId <= 1000);
        }
    }
    return 0;
}

// The command line: one argument per line of the input. Any argv parses into settings inside
// their documented ranges, or is refused with a message for the user.
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = kitrace::fuzz::Text(data, size);
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (!text.empty() && text.back() == '\n') args.pop_back();
    std::string error;
    const auto c = kitrace::ParseCommandLine(args, error);
    if (!c) {
        FUZZ_EXPECT(!error.empty());
        return 0;
    }
    FUZZ_EXPECT(c->frames >= -1);
    FUZZ_EXPECT(c->shotEvery >= 0 && (c->shotEvery == 0 || !c->screenshot.empty()));
    FUZZ_EXPECT(c->races >= 1);
    FUZZ_EXPECT(!c->level || *c->level >= 1);
    FUZZ_EXPECT(!c->racers || (*c->racers >= 1 && *c->racers <= 64));
    FUZZ_EXPECT(c->width >= 64 && c->width <= 8192 && c->height >= 64 && c->height <= 8192);
    FUZZ_EXPECT(!c->autoplay || c->headless);
    FUZZ_EXPECT(c->setPref.empty() || (c->setPref.find('=') != std::string::npos && c->setPref.front() != '='));
    // Only looks at the files named (it never creates or writes one).
    if (!kitrace::CheckCommandLinePaths(*c, error)) FUZZ_EXPECT(!error.empty());
    return 0;
}

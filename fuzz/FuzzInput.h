#pragma once
// What every fuzz entry shares: the libFuzzer entry point's signature and a crash that names
// the broken promise (a plain abort shows up as a crash in libFuzzer and in the replay test).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kitrace::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] inline void Broken(const char* promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

}  // namespace kitrace::fuzz

#define FUZZ_EXPECT(condition) \
    do {                       \
        if (!(condition)) ::kitrace::fuzz::Broken(#condition); \
    } while (0)

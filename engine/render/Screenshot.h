#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Reading the drawn frame back and saving it.
class Screenshot {
public:
    /// RGBA rows of the bound read framebuffer, bottom row first.
    static std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
    /// Writes bottom-up RGBA rows as a PNG (top row first in the file, as viewers expect).
    /// False with the reason in `error` when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string* error = nullptr);
    /// Reads a PNG into bottom-up RGBA rows; false when it cannot.
    static bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
};

}  // namespace engine

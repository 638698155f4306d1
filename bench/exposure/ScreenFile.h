#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// The screen as Xvfb keeps it: an XWD file, header and colour map first.
struct FrameBuffer {
    const std::uint8_t* base = nullptr;
    std::size_t size = 0;
    std::size_t pixelOffset = 0;
    std::uint32_t bytesPerLine = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    void map(const std::string& path);
    // The pixel at (x, y) of the screen; fails off screen.
    const volatile std::uint32_t* at(int x, int y) const;

    ~FrameBuffer();
};

} // namespace bench

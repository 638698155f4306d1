// Reads pixels of an X window dump (XWD, as Xvfb keeps its screen with
// -fbdir, or as xwd writes it), so the end-to-end test can look at the screen
// the way a person would.
//
//   xwd_pixel FILE x y [x y ...]          colour of each point, RRGGBB per line
//   xwd_pixel FILE count RRGGBB x y w h   how many pixels of the rectangle
//                                          have that colour
//   xwd_pixel FILE bounds RRGGBB x y w h  "left top width height" of the
//                                          pixels of that colour in the
//                                          rectangle, "none" when there are none
//   xwd_pixel FILE ink x y w h            "left top width height count" of the
//                                          dark pixels (each channel below 128:
//                                          anti-aliased text's inner strokes),
//                                          "none" when there are none
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "xwd_pixel: %s\n", why.c_str());
    std::exit(2);
}

class Dump {
public:
    explicit Dump(const char* path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            fail(std::string("cannot open ") + path);
        m_data.assign(std::istreambuf_iterator<char>(in), {});
        if (m_data.size() < 100)
            fail("not an XWD file (too short)");
        // The header's fields are 32-bit big-endian words.
        const uint32_t headerSize = word(0);
        if (word(1) != 7)
            fail("not an XWD file of version 7");
        if (word(2) != 2)
            fail("only ZPixmap dumps are read");
        m_width = word(4);
        m_height = word(5);
        m_lsbFirst = word(7) == 0;
        m_bitsPerPixel = word(11);
        m_bytesPerLine = word(12);
        m_masks[0] = word(14);
        m_masks[1] = word(15);
        m_masks[2] = word(16);
        const uint32_t colours = word(19);
        if (m_bitsPerPixel != 32 && m_bitsPerPixel != 24 && m_bitsPerPixel != 16)
            fail("unsupported pixel size " + std::to_string(m_bitsPerPixel));
        m_pixels = headerSize + colours * 12;
        if (m_data.size() < m_pixels + size_t(m_bytesPerLine) * m_height)
            fail("truncated XWD file");
    }

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }

    // 0xRRGGBB of a screen pixel.
    uint32_t rgb(uint32_t x, uint32_t y) const {
        if (x >= m_width || y >= m_height)
            fail("point " + std::to_string(x) + "," + std::to_string(y) + " is off the screen");
        const size_t at = m_pixels + size_t(y) * m_bytesPerLine + size_t(x) * (m_bitsPerPixel / 8);
        uint32_t value = 0;
        const unsigned bytes = m_bitsPerPixel / 8;
        for (unsigned i = 0; i < bytes; ++i) {
            const uint32_t b = static_cast<unsigned char>(m_data[at + i]);
            value |= m_lsbFirst ? b << (8 * i) : b << (8 * (bytes - 1 - i));
        }
        uint32_t result = 0;
        for (uint32_t mask : m_masks) {
            result <<= 8;
            if (mask == 0)
                continue;
            unsigned shift = 0;
            while (!((mask >> shift) & 1))
                ++shift;
            const uint32_t maxValue = mask >> shift;
            result |= (((value & mask) >> shift) * 255 + maxValue / 2) / maxValue;
        }
        return result;
    }

private:
    uint32_t word(size_t index) const {
        const auto* p = reinterpret_cast<const unsigned char*>(m_data.data()) + index * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    std::string m_data;
    uint32_t m_width = 0, m_height = 0, m_bitsPerPixel = 0, m_bytesPerLine = 0;
    uint32_t m_masks[3] = {};
    bool m_lsbFirst = true;
    size_t m_pixels = 0;
};

long number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end)
        fail(std::string("not a number: ") + text);
    return value;
}

uint32_t colour(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || *end || value > 0xFFFFFF)
        fail(std::string("not a colour RRGGBB: ") + text);
    return uint32_t(value);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        fail("usage: xwd_pixel FILE x y [x y ...] | FILE count|bounds RRGGBB x y w h | "
             "FILE ink x y w h");
    const Dump dump(argv[1]);
    const std::string mode = argv[2];
    if (mode == "count" || mode == "bounds" || mode == "ink") {
        const bool ink = mode == "ink";
        if (argc != (ink ? 7 : 8))
            fail("usage: xwd_pixel FILE " + mode + (ink ? "" : " RRGGBB") + " x y w h");
        const int at = ink ? 3 : 4;
        const uint32_t wanted = ink ? 0 : colour(argv[3]);
        const long x0 = number(argv[at]), y0 = number(argv[at + 1]);
        const long w = number(argv[at + 2]), h = number(argv[at + 3]);
        const auto matches = [&](uint32_t rgb) {
            if (!ink)
                return rgb == wanted;
            return (rgb >> 16 & 0xFF) < 128 && (rgb >> 8 & 0xFF) < 128 && (rgb & 0xFF) < 128;
        };
        long count = 0, left = w, top = h, right = -1, bottom = -1;
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                if (matches(dump.rgb(uint32_t(x0 + x), uint32_t(y0 + y)))) {
                    ++count;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (mode == "count")
            std::printf("%ld\n", count);
        else if (count == 0)
            std::printf("none\n");
        else if (ink)
            std::printf("%ld %ld %ld %ld %ld\n", x0 + left, y0 + top, right - left + 1,
                        bottom - top + 1, count);
        else
            std::printf("%ld %ld %ld %ld\n", x0 + left, y0 + top, right - left + 1,
                        bottom - top + 1);
        return 0;
    }
    if ((argc - 2) % 2)
        fail("points come as x y pairs");
    for (int i = 2; i + 1 < argc; i += 2)
        std::printf("%06X\n", dump.rgb(uint32_t(number(argv[i])), uint32_t(number(argv[i + 1]))));
    return 0;
}

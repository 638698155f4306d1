/*
 * Maps the X server's screen file read-only and turns screen coordinates into the addresses of
 * live pixels. map() has to succeed before at() is of use: until then width and height are 0 and
 * every coordinate is refused. The mapping lasts until the destructor.
 */
#include "ScreenFile.h"

#include "Common.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

void FrameBuffer::map(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        fail("cannot open " + path);
    struct stat st;
    fstat(fd, &st);
    size = std::size_t(st.st_size);
    // MAP_SHARED lets the server's later drawing show through; the mapping stays valid once the
    // descriptor is closed.
    void* p = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (p == MAP_FAILED)
        fail("cannot map " + path);
    base = static_cast<const std::uint8_t*>(p);

    // XWDFileHeader: 25 CARD32, written most significant byte first.
    const auto field = [&](int index) {
        // Assembled byte by byte, so the host's byte order does not matter: bytes 0, 0, 4, 0 give
        // 1024.
        const std::uint8_t* b = base + 4 * index;
        return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
               b[3];
    };
    constexpr int kHeaderSize = 0, kFileVersion = 1, kWidth = 4, kHeight = 5, kBitsPerPixel = 11,
                  kBytesPerLine = 12, kColours = 19;
    if (size < 100 || field(kFileVersion) != 7)
        fail("not an XWD frame buffer: " + path);
    constexpr std::size_t kXwdColourSize = 12;
    // A header size of 100 and 256 colours, for example, put the first pixel at 100 + 256 * 12 =
    // 3172.
    pixelOffset = field(kHeaderSize) + field(kColours) * kXwdColourSize;
    bytesPerLine = field(kBytesPerLine);
    bitsPerPixel = field(kBitsPerPixel);
    width = field(kWidth);
    height = field(kHeight);
    if (bitsPerPixel != 32)
        fail("expected 32 bits per pixel");
    if (pixelOffset + std::size_t(bytesPerLine) * height > size)
        fail("frame buffer smaller than its header says");
}

const volatile std::uint32_t* FrameBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || std::uint32_t(x) >= width || std::uint32_t(y) >= height)
        fail("the photodiode's pixel is off screen");
    // Rows are bytesPerLine apart, which may exceed width * 4. volatile makes each read go to
    // memory, where another process draws.
    return reinterpret_cast<const volatile std::uint32_t*>(
        base + pixelOffset + std::size_t(y) * bytesPerLine + std::size_t(x) * 4);
}

FrameBuffer::~FrameBuffer() {
    if (base)
        munmap(const_cast<std::uint8_t*>(base), size);
}

} // namespace bench

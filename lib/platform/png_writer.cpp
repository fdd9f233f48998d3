#include "platform/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

namespace celestra {

namespace {

// The picture's colours through the palette and the colour table.
void ScreenColours(const Screen& screen, uint8_t (&rgb)[16][3]) {
    for (int c = 0; c < 16; ++c) {
        const auto& entry = screen.colourTable[screen.palette[c] & 63];
        for (int k = 0; k < 3; ++k) rgb[c][k] = static_cast<uint8_t>(entry[k] * 255 / 63);
    }
}

#ifdef __EMSCRIPTEN__

// Without libpng the picture goes into the PNG uncompressed: zlib's stored blocks, which every
// reader takes. The pixels are the same as those of a compressed file.
class PngOut {
public:
    explicit PngOut(FILE* file) : file_(file) {}

    void Chunk(const char* type, const std::vector<uint8_t>& data) {
        Bytes32(static_cast<uint32_t>(data.size()));
        crc_ = 0xffffffffu;
        Raw(reinterpret_cast<const uint8_t*>(type), 4);
        Raw(data.data(), data.size());
        Bytes32(~crc_);
    }
    bool Failed() const { return std::ferror(file_) != 0; }

private:
    void Bytes32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        Raw(b, 4);
    }
    void Raw(const uint8_t* data, size_t n) {
        std::fwrite(data, 1, n, file_);
        for (size_t i = 0; i < n; ++i) {
            crc_ ^= data[i];
            for (int k = 0; k < 8; ++k) crc_ = (crc_ >> 1) ^ (0xedb88320u & (0u - (crc_ & 1u)));
        }
    }
    FILE* file_;
    uint32_t crc_ = 0;
};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Writes the picture to file and closes it.
bool Encode(FILE* file, const Screen& screen, std::string& error) {
    uint8_t rgb[16][3];
    ScreenColours(screen, rgb);
    // Each row: filter type 0 and the pixels.
    const size_t rowBytes = static_cast<size_t>(screen.width) * 3 + 1;
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(screen.height));
    const uint8_t* pixels = screen.VisualPixels();
    for (int y = 0; y < screen.height; ++y) {
        uint8_t* row = &raw[rowBytes * static_cast<size_t>(y)];
        row[0] = 0;
        for (int x = 0; x < screen.width; ++x) std::memcpy(row + 1 + 3 * x, rgb[pixels[y * screen.width + x] & 15], 3);
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (size_t at = 0; at < raw.size();) {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        zlib.push_back(at + n == raw.size() ? 1 : 0);
        const uint8_t len[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)};
        zlib.insert(zlib.end(), len, len + 4);
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        for (size_t i = at; i < at + n; ++i) {
            a = (a + raw[i]) % 65521;
            b = (b + a) % 65521;
        }
        at += n;
    }
    Put32(zlib, b << 16 | a);

    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(screen.width));
    Put32(header, static_cast<uint32_t>(screen.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::fwrite(kSignature, 1, 8, file);
    PngOut out(file);
    out.Chunk("IHDR", header);
    out.Chunk("IDAT", zlib);
    out.Chunk("IEND", {});
    const bool failed = out.Failed();
    if (std::fclose(file) != 0 || failed) {
        error = failed ? "the PNG could not be written" : std::strerror(errno);
        return false;
    }
    return true;
}

#else

// Writes the picture to file and closes it.
bool Encode(FILE* file, const Screen& screen, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(file);
        error = "the PNG could not be written";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(screen.width), static_cast<png_uint_32>(screen.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    uint8_t rgb[16][3];
    ScreenColours(screen, rgb);
    std::vector<png_byte> row(static_cast<size_t>(screen.width) * 3);
    const uint8_t* pixels = screen.VisualPixels();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            std::memcpy(&row[static_cast<size_t>(x) * 3], rgb[pixels[y * screen.width + x] & 15], 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

#endif

}  // namespace

bool WritePng(const std::string& path, const Screen& screen, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    return Encode(file, screen, error);
}

bool WriteNewPng(const std::string& path, const Screen& screen, std::string& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    // A half-written picture is no picture: the file made here goes again.
    if (!Encode(file, screen, error)) {
        unlink(path.c_str());
        errno = EIO;
        return false;
    }
    return true;
}

}  // namespace celestra

#pragma once
// Reads a PNG into 8-bit RGB rows, for comparing shots with expected pictures.
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#else
#include <png.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

namespace celestra::testing {

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

#ifdef __EMSCRIPTEN__

// Without libpng: the 8-bit RGB, non-interlaced PNGs of the suite and the tests, inflated here.
class Inflater {
public:
    Inflater(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) : in_(in), out_(out) {}

    bool Run() {
        pos_ = 2;  // the zlib header
        for (bool last = false; !last;) {
            last = Bits(1) == 1;
            const int type = Bits(2);
            if (type == 0) {
                bit_ = 0, ++pos_;
                if (pos_ + 4 > in_.size()) return false;
                const size_t n = in_[pos_] | in_[pos_ + 1] << 8;
                pos_ += 4;
                if (pos_ + n > in_.size()) return false;
                out_.insert(out_.end(), in_.begin() + static_cast<long>(pos_), in_.begin() + static_cast<long>(pos_ + n));
                pos_ += n;
            } else if (type == 1 || type == 2) {
                if (!Block(type == 2)) return false;
            } else {
                return false;
            }
            if (pos_ > in_.size()) return false;
        }
        return true;
    }

private:
    struct Code {
        std::vector<int> counts = std::vector<int>(16), symbols;
    };

    int Bits(int n) {
        int v = 0;
        for (int k = 0; k < n; ++k) {
            if (pos_ >= in_.size()) return -1;
            v |= ((in_[pos_] >> bit_) & 1) << k;
            if (++bit_ == 8) bit_ = 0, ++pos_;
        }
        return v;
    }
    static Code Make(const int* lengths, int n) {
        Code code;
        for (int i = 0; i < n; ++i) ++code.counts[lengths[i]];
        code.counts[0] = 0;
        std::vector<int> offsets(16);
        for (int l = 1; l < 16; ++l) offsets[l] = offsets[l - 1] + code.counts[l - 1];
        code.symbols.resize(n);
        for (int i = 0; i < n; ++i) if (lengths[i] != 0) code.symbols[offsets[lengths[i]]++] = i;
        return code;
    }
    int Decode(const Code& code) {
        int value = 0, first = 0, index = 0;
        for (int l = 1; l < 16; ++l) {
            const int b = Bits(1);
            if (b < 0) return -1;
            value |= b;
            const int count = code.counts[l];
            if (value - count < first) return code.symbols[index + value - first];
            index += count, first += count, first <<= 1, value <<= 1;
        }
        return -1;
    }
    bool Block(bool dynamic) {
        static const int kLengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                          35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int kDistanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513,
                                            769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        int lengths[320] = {};
        int literals = 288, distances = 30;
        if (!dynamic) {
            for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            for (int i = 0; i < 30; ++i) lengths[288 + i] = 5;
        } else {
            literals = Bits(5) + 257, distances = Bits(5) + 1;
            const int codes = Bits(4) + 4;
            static const int kOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
            int codeLengths[19] = {};
            for (int i = 0; i < codes; ++i) codeLengths[kOrder[i]] = Bits(3);
            const Code lengthCode = Make(codeLengths, 19);
            for (int i = 0; i < literals + distances;) {
                const int symbol = Decode(lengthCode);
                if (symbol < 0) return false;
                if (symbol < 16) {
                    lengths[i++] = symbol;
                    continue;
                }
                const int repeat = symbol == 16 ? 3 + Bits(2) : symbol == 17 ? 3 + Bits(3) : 11 + Bits(7);
                if (symbol == 16 && i == 0) return false;
                const int value = symbol == 16 ? lengths[i - 1] : 0;
                if (i + repeat > literals + distances) return false;
                for (int k = 0; k < repeat; ++k) lengths[i++] = value;
            }
            // The distance code follows the literal code directly.
            std::copy_backward(lengths + literals, lengths + literals + distances, lengths + 288 + distances);
        }
        const Code literalCode = Make(lengths, literals);
        const Code distanceCode = Make(lengths + 288, distances);
        for (;;) {
            const int symbol = Decode(literalCode);
            if (symbol < 0 || symbol > 285) return false;
            if (symbol < 256) {
                out_.push_back(static_cast<uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return true;
            const int length = kLengthBase[symbol - 257] + Bits(kLengthExtra[symbol - 257]);
            const int d = Decode(distanceCode);
            if (d < 0 || d > 29) return false;
            const size_t distance = static_cast<size_t>(kDistanceBase[d] + Bits(kDistanceExtra[d]));
            if (distance > out_.size()) return false;
            for (int k = 0; k < length; ++k) out_.push_back(out_[out_.size() - distance]);
        }
    }

    const std::vector<uint8_t>& in_;
    std::vector<uint8_t>& out_;
    size_t pos_ = 0;
    int bit_ = 0;
};

inline bool ReadPng(const std::string& path, RgbPicture& picture) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto be32 = [&](size_t at) { return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3]; };
    std::vector<uint8_t> compressed;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t length = be32(at);
        const std::string type(bytes.begin() + static_cast<long>(at + 4), bytes.begin() + static_cast<long>(at + 8));
        if (at + 12 + length > bytes.size()) return false;
        const uint8_t* body = &bytes[at + 8];
        if (type == "IHDR") {
            picture.width = static_cast<int>(be32(at + 8));
            picture.height = static_cast<int>(be32(at + 12));
            if (body[8] != 8 || body[9] != 2 || body[12] != 0) return false;
        }
        if (type == "IDAT") compressed.insert(compressed.end(), body, body + length);
        at += 12 + length;
    }
    std::vector<uint8_t> raw;
    if (picture.width <= 0 || !Inflater(compressed, raw).Run()) return false;
    const size_t stride = static_cast<size_t>(picture.width) * 3;
    if (raw.size() < (stride + 1) * static_cast<size_t>(picture.height)) return false;
    picture.rgb.assign(stride * static_cast<size_t>(picture.height), 0);
    for (size_t y = 0; y < static_cast<size_t>(picture.height); ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* row = &raw[y * (stride + 1) + 1];
        unsigned char* to = &picture.rgb[y * stride];
        const unsigned char* up = y > 0 ? to - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= 3 ? to[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predictor[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            if (filter > 4) return false;
            to[i] = static_cast<unsigned char>(row[i] + predictor[filter]);
        }
    }
    return true;
}

#else

inline bool ReadPng(const std::string& path, RgbPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

#endif

}  // namespace celestra::testing

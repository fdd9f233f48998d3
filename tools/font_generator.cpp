// Turns the two font files into C++ data for lib/platform/font_data.h, so that no program
// reads a font file at run time.
//   font_generator <8x8 PSF1 font> <stroked font in JHF form> <output .cpp>
// The PSF font is indexed through its Unicode table by code page 437; the JHF font holds one
// glyph per record for ASCII 32..126.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code page 437 -> Unicode. Code 0 is left blank.
constexpr uint16_t Cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Shapes some 8 x 8 fonts hold only under a neighbouring code point.
constexpr uint16_t Alternates[][2] = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

constexpr int FirstStroked = 32;
constexpr int LastStroked = 126;

bool ReadFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "font_generator: %s\n", message.c_str());
    return 1;
}

// Fills rows[code] for every code of code page 437; false with a message on a bad file.
// A symbol the font lacks altogether (the peseta sign, infinity and a few more in the usual
// VGA fonts) stays blank.
bool ReadBitmapFont(const std::string& psf, uint8_t rows[256][8], std::string& error) {
    constexpr int HeaderSize = 4;
    if (psf.size() < HeaderSize || static_cast<uint8_t>(psf[0]) != 0x36 ||
        static_cast<uint8_t>(psf[1]) != 0x04) {
        error = "the bitmap font is not a PSF1 file";
        return false;
    }
    const int mode = static_cast<uint8_t>(psf[2]);
    const int height = static_cast<uint8_t>(psf[3]);
    const size_t glyphs = (mode & 0x01) ? 512 : 256;
    if (height != 8) {
        error = "the bitmap font is not 8 pixels high";
        return false;
    }
    if (!(mode & 0x02)) {
        error = "the bitmap font has no Unicode table";
        return false;
    }
    const size_t tableStart = HeaderSize + glyphs * height;
    if (psf.size() < tableStart) {
        error = "the bitmap font is cut short";
        return false;
    }
    // The table lists, per glyph, its code points, then 0xFFFE before multi-code sequences
    // (not used here), then 0xFFFF.
    std::map<uint16_t, size_t> glyphOf;
    size_t glyph = 0;
    bool inSequence = false;
    for (size_t at = tableStart; at + 1 < psf.size() && glyph < glyphs; at += 2) {
        const uint16_t code = static_cast<uint8_t>(psf[at]) | (static_cast<uint8_t>(psf[at + 1]) << 8);
        if (code == 0xFFFF) {
            ++glyph;
            inSequence = false;
        } else if (code == 0xFFFE) {
            inSequence = true;
        } else if (!inSequence) {
            glyphOf.emplace(code, glyph);
        }
    }
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 8; ++r) rows[c][r] = 0;
        if (Cp437[c] == 0) continue;
        auto found = glyphOf.find(Cp437[c]);
        for (const auto& alternate : Alternates)
            if (found == glyphOf.end() && alternate[0] == Cp437[c]) found = glyphOf.find(alternate[1]);
        if (found == glyphOf.end()) continue;
        for (int r = 0; r < 8; ++r)
            rows[c][r] = static_cast<uint8_t>(psf[HeaderSize + found->second * height + r]);
    }
    return true;
}

struct Vertex {
    int x, y;
    bool penDown;
};
struct Glyph {
    std::vector<Vertex> vertices;
    int advance = 0;
};

// Records are "nnnnnccc" (glyph number, vertex count) and count coordinate pairs, wrapped
// over several lines when long.
bool ReadStrokedFont(const std::string& jhf, std::vector<Glyph>& glyphs, std::string& error) {
    std::vector<std::string> lines;
    std::istringstream in(jhf);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    for (size_t i = 0; i < lines.size() && glyphs.size() < LastStroked - FirstStroked + 1; ++i) {
        if (lines[i].find_first_not_of(' ') == std::string::npos) continue;
        if (lines[i].size() < 8) {
            error = "stroked font record too short at line " + std::to_string(i + 1);
            return false;
        }
        const int count = std::atoi(lines[i].substr(5, 3).c_str());
        std::string pairs = lines[i].substr(8);
        while (static_cast<int>(pairs.size()) < 2 * count && i + 1 < lines.size()) pairs += lines[++i];
        if (count < 1 || static_cast<int>(pairs.size()) < 2 * count) {
            error = "stroked font record cut short at line " + std::to_string(i + 1);
            return false;
        }
        Glyph glyph;
        const int left = pairs[0] - 'R';
        glyph.advance = (pairs[1] - 'R') - left;
        bool penDown = false;
        for (int v = 1; v < count; ++v) {
            const char cx = pairs[2 * v], cy = pairs[2 * v + 1];
            if (cx == ' ' && cy == 'R') {
                penDown = false;
                continue;
            }
            glyph.vertices.push_back({cx - 'R' - left, cy - 'R', penDown});
            penDown = true;
        }
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.size() != LastStroked - FirstStroked + 1) {
        error = "the stroked font has fewer than 95 glyphs";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: font_generator <font.psf> <font.jhf> <out.cpp>\n");
        return 2;
    }
    std::string psf, jhf, error;
    if (!ReadFile(argv[1], psf)) return Fail(std::string("cannot read ") + argv[1]);
    if (!ReadFile(argv[2], jhf)) return Fail(std::string("cannot read ") + argv[2]);
    static uint8_t rows[256][8];
    std::vector<Glyph> glyphs;
    if (!ReadBitmapFont(psf, rows, error) || !ReadStrokedFont(jhf, glyphs, error)) return Fail(error);

    std::ostringstream out;
    out << "// Generated by tools/font_generator.cpp from " << argv[1] << " and " << argv[2] << ".\n"
        << "#include \"platform/font_data.h\"\n\nnamespace celestra {\n\n"
        << "const uint8_t BitmapFont[256][8] = {\n";
    for (int c = 0; c < 256; ++c) {
        out << "    {";
        for (int r = 0; r < 8; ++r) out << (r ? ", " : "") << static_cast<int>(rows[c][r]);
        out << "},\n";
    }
    out << "};\n\nconst StrokedGlyph StrokedGlyphs[StrokedLastCode - StrokedFirstCode + 1] = {\n";
    size_t first = 0;
    for (const Glyph& g : glyphs) {
        out << "    {" << first << ", " << g.vertices.size() << ", " << g.advance << "},\n";
        first += g.vertices.size();
    }
    out << "};\n\nconst StrokeVertex StrokedVertices[] = {\n";
    for (const Glyph& g : glyphs)
        for (const Vertex& v : g.vertices)
            out << "    {" << v.x << ", " << v.y << ", " << (v.penDown ? "true" : "false") << "},\n";
    out << "};\n\n}  // namespace celestra\n";

    std::ofstream file(argv[3], std::ios::binary);
    file << out.str();
    if (!file.flush()) return Fail(std::string("cannot write ") + argv[3]);
    return 0;
}

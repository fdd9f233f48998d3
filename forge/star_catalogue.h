#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace celestra {

constexpr int MaxConstellations = 10;
constexpr int MaxStars = 10;
constexpr int NumPairs = 20;

// A text of at most N characters, held as on disk: a length byte and N character bytes.
// The bytes after the length are kept as they are, so a record read and written back is
// unchanged byte for byte; the length never exceeds N.
template <std::size_t N>
class ShortText {
 public:
  static constexpr std::size_t MaxLength = N;
  static constexpr std::size_t StoredSize = N + 1;

  ShortText() = default;
  ShortText(std::string_view text) { Assign(text); }

  // Cuts to N characters; the unused bytes become zero so that saved files do not depend on
  // what the field held before.
  void Assign(std::string_view text) {
    bytes_.fill(0);
    const std::size_t length = text.size() < N ? text.size() : N;
    bytes_[0] = static_cast<uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) bytes_[i + 1] = static_cast<uint8_t>(text[i]);
  }

  // Takes the stored form as it stands; refuses a length byte above N.
  bool SetStored(std::span<const uint8_t, StoredSize> stored) {
    if (stored[0] > N) return false;
    for (std::size_t i = 0; i < StoredSize; ++i) bytes_[i] = stored[i];
    return true;
  }

  const std::array<uint8_t, StoredSize>& Stored() const { return bytes_; }
  std::size_t size() const { return bytes_[0]; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes_.data() + 1), bytes_[0]};
  }
  bool operator==(std::string_view text) const { return view() == text; }

 private:
  std::array<uint8_t, StoredSize> bytes_{};
};

struct MagnitudePair {
  double Lamda = 0.0;  // a wavelength
  double Mag = 0.0;    // the magnitude at it
};

struct TStar {
  ShortText<20> StarName;     // "-" when the star has none
  ShortText<20> designation;  // such as "Yale 2061"; "-" when none
  double RA = 0.0;            // right ascension, degrees
  double dec = 0.0;           // declination, degrees
  double MVis = 0.0;          // absolute visual magnitude
  double Mv_app = 0.0;        // apparent visual magnitude
  double BV = 0.0;            // B-V colour index, magnitudes
  double Ly_Dist = 0.0;       // distance, light years
  ShortText<6> SpType;
  std::array<MagnitudePair, NumPairs> Pairs{};
};

struct TConstellation {
  ShortText<20> name;
  int16_t numstars = 0;  // 0 to MaxStars; only stars[0 .. numstars-1] are in use
  std::array<TStar, MaxStars> stars{};
};

// The one catalogue of the program. Constellation N of the menus is Constellations[N - 1];
// only the first NumConstellations are in use. Every reader keeps NumConstellations and each
// numstars within 0 to 10.
extern std::array<TConstellation, MaxConstellations> Constellations;
extern int16_t NumConstellations;
extern int16_t CurrentConstellation;  // last listed through "See Data"; 0 before any

// Start-up filling: the pair defaults in every slot, the five built-in constellations and
// their absolute magnitudes. Texts and numbers of slots it does not fill are left alone.
void FillBuiltInCatalogue();

}  // namespace celestra

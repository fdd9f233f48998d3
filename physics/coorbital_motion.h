#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace celestra {

// What an asteroid's orbit looks like from the frame turning with the planet, told from
// phi = lambda - lambda_p, its mean longitude less the planet's: a tadpole swings about L4
// (phi = +60 degrees) or L5 (-60 degrees) without reaching 180 degrees, a horseshoe swings
// through 180 degrees round both but turns back before the planet, and a circulating orbit
// passes the planet.
enum class CoorbitalMotion : uint8_t { Undecided, Tadpole, Horseshoe, Circulating };

class CoorbitalWatch {
public:
    // The next phi in radians, on any branch; between samples phi must move by less than pi.
    void Add(double phi);
    // Circulating once it passed the planet; tadpole or horseshoe only after a whole swing
    // (two turns of phi), undecided before.
    CoorbitalMotion Motion() const;
    // On which side of the planet a tadpole swings: true about L4.
    bool AheadOfPlanet() const;

    // The watch as kStateSize numbers appended to out, and back: false, the watch unchanged,
    // when they do not fit.
    static constexpr size_t kStateSize = 8;
    void SaveState(std::vector<double>& out) const;
    bool RestoreState(std::span<const double> state);

private:
    // The multiple of 2 pi below the lowest phi: a swing that never passed the planet lies
    // between it and the next multiple.
    double Base() const;

    bool started_ = false;
    double last_ = 0;  // the last phi as given
    double phi_ = 0;   // phi followed continuously from the first sample
    double min_ = 0, max_ = 0;
    double extreme_ = 0;  // of phi since the last turn
    int direction_ = 0;   // +1 rising, -1 falling, 0 not yet known
    int turns_ = 0;
};

}  // namespace celestra

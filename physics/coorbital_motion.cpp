#include "physics/coorbital_motion.h"

#include <cmath>

#include "physics/units.h"

namespace celestra {
namespace {

// A turn counts once phi has come back this far from its extreme, so that the small
// wobbles of the osculating longitude make no turns.
constexpr double kTurnMargin = kPi / 180;

}  // namespace

void CoorbitalWatch::Add(double phi) {
    if (!started_) {
        started_ = true;
        phi_ = std::remainder(phi, kTwoPi);
        last_ = phi;
        min_ = max_ = extreme_ = phi_;
        return;
    }
    phi_ += std::remainder(phi - last_, kTwoPi);
    last_ = phi;
    min_ = std::fmin(min_, phi_);
    max_ = std::fmax(max_, phi_);
    if (direction_ == 0) {
        if (std::fabs(phi_ - extreme_) > kTurnMargin) {
            direction_ = phi_ > extreme_ ? 1 : -1;
            extreme_ = phi_;
        }
        return;
    }
    if (direction_ > 0 ? phi_ > extreme_ : phi_ < extreme_) {
        extreme_ = phi_;
    } else if (std::fabs(phi_ - extreme_) > kTurnMargin) {
        ++turns_;
        direction_ = -direction_;
        extreme_ = phi_;
    }
}

double CoorbitalWatch::Base() const { return kTwoPi * std::floor(min_ / kTwoPi); }

bool CoorbitalWatch::AheadOfPlanet() const { return 0.5 * (min_ + max_) - Base() < kPi; }

CoorbitalMotion CoorbitalWatch::Motion() const {
    if (!started_) return CoorbitalMotion::Undecided;
    // Reaching a multiple of 2 pi is reaching the planet.
    if (max_ - Base() >= kTwoPi) return CoorbitalMotion::Circulating;
    if (turns_ < 2) return CoorbitalMotion::Undecided;
    return min_ - Base() < kPi && max_ - Base() > kPi ? CoorbitalMotion::Horseshoe : CoorbitalMotion::Tadpole;
}

void CoorbitalWatch::SaveState(std::vector<double>& out) const {
    out.insert(out.end(), {started_ ? 1.0 : 0.0, last_, phi_, min_, max_, extreme_, static_cast<double>(direction_),
                           static_cast<double>(turns_)});
}

bool CoorbitalWatch::RestoreState(std::span<const double> s) {
    if (s.size() != kStateSize) return false;
    for (double x : s)
        if (!std::isfinite(x)) return false;
    if ((s[0] != 0 && s[0] != 1) || (s[6] != -1 && s[6] != 0 && s[6] != 1) || !(s[7] >= 0 && s[7] < 1e9) ||
        s[7] != std::floor(s[7]))
        return false;
    started_ = s[0] == 1;
    last_ = s[1];
    phi_ = s[2];
    min_ = s[3];
    max_ = s[4];
    extreme_ = s[5];
    direction_ = static_cast<int>(s[6]);
    turns_ = static_cast<int>(s[7]);
    return true;
}

}  // namespace celestra

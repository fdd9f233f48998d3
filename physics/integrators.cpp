#include "physics/integrators.h"

#include <cmath>

namespace celestra {

void LeapfrogStep(NBodySystem& system, double dt) {
    system.Kick(0.5 * dt);
    system.Drift(dt);
    system.Kick(0.5 * dt);
}

void Yoshida4Step(NBodySystem& system, double dt) {
    const double cube_root_2 = std::cbrt(2.0);
    const double w1 = 1 / (2 - cube_root_2);
    const double w0 = -cube_root_2 * w1;
    // The kicks where two leapfrog steps meet fall at the same positions, so they cost no
    // second force evaluation.
    LeapfrogStep(system, w1 * dt);
    LeapfrogStep(system, w0 * dt);
    LeapfrogStep(system, w1 * dt);
}

}  // namespace celestra

#pragma once
#include "physics/nbody.h"

namespace celestra {

// Fixed-step symplectic integrators of an n-body system; both are time-symmetric, so a step
// of -dt undoes a step of dt to rounding.

// Kick-drift-kick leapfrog, second order.
void LeapfrogStep(NBodySystem& system, double dt);

// Yoshida's fourth-order composition of three leapfrog steps.
void Yoshida4Step(NBodySystem& system, double dt);

}  // namespace celestra

#pragma once
#include "physics/vec3.h"

namespace celestra {

// Moves a body along its two-body conic about a fixed centre of parameter mu for a time dt
// (either sign), in universal variables, so ellipses, parabolas and hyperbolas go alike.
void KeplerDrift(Vec3& position, Vec3& velocity, double mu, double dt);

}  // namespace celestra

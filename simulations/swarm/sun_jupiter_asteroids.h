#pragma once

#include "simulations/swarm/swarm_simulations.h"

namespace celestra {

// The Sun, Jupiter and a swarm of massless asteroids: the Kirkwood gaps opening in the
// histogram of semi-major axes, Trojans and Hildas in the frame turning with Jupiter, and any
// asteroid followed with its Jacobi constant and zero-velocity curve.
void SunJupiterAndAsteroids();

// The same as an object, for going on with a recorded run and for timing its frames apart from
// the run loop.
SwarmSimulation MakeSunJupiterAndAsteroids();

}  // namespace celestra

#include "simulations/swarm/swarm_simulations.h"

#include "simulations/swarm/interaction_between_two_galaxies.h"
#include "simulations/swarm/many_body_motion.h"
#include "simulations/swarm/orbital_element_demonstration.h"
#include "simulations/swarm/solar_system.h"
#include "simulations/swarm/sun_jupiter_asteroids.h"

namespace celestra {

SwarmSimulation MakeSwarmSimulation(int row) {
    switch (row) {
        case 1:
            return MakeInteractionBetweenTwoGalaxies();
        case 2:
            return MakeSunJupiterAndAsteroids();
        case 3:
            return MakeManyBodyMotion();
        case 4:
            return MakeSolarSystem();
        case 6:
            return MakeOrbitalElementDemonstration();
        default:
            return {};
    }
}

void RunSwarmSimulation(const SwarmSimulation& made) { RunSimulation(*made.simulation, made.info); }

}  // namespace celestra

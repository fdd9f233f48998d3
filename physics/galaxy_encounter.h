#pragma once
#include <cstddef>

#include "physics/nbody.h"

namespace celestra {

// One galaxy: a softened point mass with a disc of test particles on circular orbits in
// rings, kpc, Myr and solar masses. Ring k holds first_ring + k * ring_increment particles.
struct GalaxySettings {
    double mass = 1e11;
    double softening = 1.0;
    int rings = 5;
    int first_ring = 12;
    int ring_increment = 6;
    double inner_radius = 4, outer_radius = 12;
    // Orientation of the disc against the orbit plane (x y), radians.
    double inclination = 0, node = 0;
    bool retrograde = false;  // turning against the orbit
};

// Two galaxies approaching on an orbit of the given pericentre distance and eccentricity
// (1: parabolic), started time_to_pericentre before their closest approach, in the frame of
// the centre of mass with the orbit in the x y plane. Body 0 and the first particles belong
// to the first galaxy.
struct EncounterSettings {
    GalaxySettings first, second;
    double pericentre = 20;
    double eccentricity = 1;
    double time_to_pericentre = 250;
};

struct GalaxyEncounter {
    NBodySystem system;
    size_t first_particles = 0;  // particles 0 .. first_particles - 1 orbit galaxy 0
};

GalaxyEncounter SetUpGalaxyEncounter(const EncounterSettings& settings);

// Speed on a circular orbit of radius r about a softened point mass.
double SoftenedCircularSpeed(double g, double mass, double softening, double r);

}  // namespace celestra

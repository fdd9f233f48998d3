#include "physics/galaxy_encounter.h"

#include <cmath>

#include "physics/orbital_elements.h"
#include "physics/units.h"

namespace celestra {
namespace {

void AddDisc(NBodySystem& system, const GalaxySettings& galaxy, const StateVector& centre) {
    Vec3 p, q;
    OrbitPlaneAxes(galaxy.inclination, galaxy.node, 0, p, q);
    const double sense = galaxy.retrograde ? -1 : 1;
    for (int k = 0; k < galaxy.rings; ++k) {
        const double r = galaxy.rings > 1 ? galaxy.inner_radius + (galaxy.outer_radius - galaxy.inner_radius) * k / (galaxy.rings - 1)
                                          : galaxy.inner_radius;
        const double v = SoftenedCircularSpeed(system.G(), galaxy.mass, galaxy.softening, r);
        const int count = galaxy.first_ring + k * galaxy.ring_increment;
        for (int j = 0; j < count; ++j) {
            const double phi = kTwoPi * j / count;
            const double c = std::cos(phi), s = std::sin(phi);
            system.AddTestParticle({centre.position + r * (c * p + s * q),
                                    centre.velocity + sense * v * (-s * p + c * q)});
        }
    }
}

}  // namespace

double SoftenedCircularSpeed(double g, double mass, double softening, double r) {
    const double s2 = r * r + softening * softening;
    return r * std::sqrt(g * mass / (s2 * std::sqrt(s2)));
}

GalaxyEncounter SetUpGalaxyEncounter(const EncounterSettings& settings) {
    const double g = galactic_units::kG;
    const double m1 = settings.first.mass, m2 = settings.second.mass;
    const double mu = g * (m1 + m2);
    const double q = settings.pericentre, e = settings.eccentricity;
    const double dt = -settings.time_to_pericentre;
    StateVector relative;
    if (e == 1) {
        relative = ParabolicState(q, 0, 0, 0, dt, mu);
    } else {
        const double a = q / (1 - e);  // negative for a hyperbola
        relative = ElementsToState({a, e, 0, 0, 0, MeanMotion(a, mu) * dt}, mu);
    }
    const double f1 = m2 / (m1 + m2), f2 = m1 / (m1 + m2);
    const StateVector c1{-f1 * relative.position, -f1 * relative.velocity};
    const StateVector c2{f2 * relative.position, f2 * relative.velocity};
    GalaxyEncounter encounter{NBodySystem(g), 0};
    encounter.system.AddBody(m1, c1, settings.first.softening);
    encounter.system.AddBody(m2, c2, settings.second.softening);
    AddDisc(encounter.system, settings.first, c1);
    encounter.first_particles = encounter.system.TestParticleCount();
    AddDisc(encounter.system, settings.second, c2);
    return encounter;
}

}  // namespace celestra

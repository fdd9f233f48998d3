#include "physics/galaxy_encounter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/integrators.h"
#include "physics/nbody_diagnostics.h"
#include "physics/orbital_elements.h"
#include "physics/units.h"

namespace celestra {
namespace {

struct DiscCase {
    const char* name;
    double inclination, node;
    bool retrograde;
};

class GalaxyDisc : public testing::TestWithParam<DiscCase> {};

TEST_P(GalaxyDisc, RingsOnCircularOrbitsInTheChosenPlaneAndSense) {
    const DiscCase& c = GetParam();
    EncounterSettings settings;
    settings.second.inclination = c.inclination;
    settings.second.node = c.node;
    settings.second.retrograde = c.retrograde;
    const GalaxyEncounter encounter = SetUpGalaxyEncounter(settings);
    const NBodySystem& system = encounter.system;
    const int per_galaxy = 5 * 12 + 6 * (0 + 1 + 2 + 3 + 4);
    ASSERT_EQ(encounter.first_particles, static_cast<size_t>(per_galaxy));
    ASSERT_EQ(system.TestParticleCount(), static_cast<size_t>(2 * per_galaxy));
    const Vec3 orbit_axis = Cross(system.Body(1).position - system.Body(0).position,
                                  system.Body(1).velocity - system.Body(0).velocity);
    const Vec3 normal{std::sin(c.inclination) * std::sin(c.node), -std::sin(c.inclination) * std::cos(c.node),
                      std::cos(c.inclination)};
    for (size_t k = encounter.first_particles; k < system.TestParticleCount(); ++k) {
        const StateVector host = system.Body(1);
        const Vec3 r = system.TestParticle(k).position - host.position;
        const Vec3 v = system.TestParticle(k).velocity - host.velocity;
        const double speed = SoftenedCircularSpeed(galactic_units::kG, settings.second.mass,
                                                   settings.second.softening, Norm(r));
        EXPECT_NEAR(Norm(v), speed, 1e-12 * speed);
        EXPECT_NEAR(Dot(r, v), 0, 1e-12 * Norm(r) * speed);
        EXPECT_NEAR(Dot(r, normal), 0, 1e-12 * Norm(r));
        const Vec3 spin = Cross(r, v);
        EXPECT_NEAR(Dot(spin, normal) / Norm(spin), c.retrograde ? -1 : 1, 1e-12);
    }
    // The orbit turns about +z; a disc in the orbit plane turns with it unless retrograde.
    EXPECT_GT(orbit_axis.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Orientations, GalaxyDisc,
                         testing::Values(DiscCase{"InOrbitPlane", 0, 0, false},
                                         DiscCase{"Retrograde", 0, 0, true},
                                         DiscCase{"Tilted", 1.0, 0.6, false},
                                         DiscCase{"TiltedRetrograde", 2.0, -1.2, true}),
                         [](const testing::TestParamInfo<DiscCase>& info) { return info.param.name; });

TEST(GalaxyEncounter, CentresMeetAtThePericentreOnTime) {
    for (double e : {1.0, 0.6, 1.5}) {
        EncounterSettings settings;
        settings.eccentricity = e;
        settings.first.softening = settings.second.softening = 0.2;
        settings.first.rings = settings.second.rings = 0;
        GalaxyEncounter encounter = SetUpGalaxyEncounter(settings);
        NBodySystem& system = encounter.system;
        EXPECT_LE(Norm(CentreOfMass(system)), 1e-9);
        EXPECT_LE(Norm(CentreOfMassVelocity(system)), 1e-12);
        const StateVector rel{system.Body(1).position - system.Body(0).position,
                              system.Body(1).velocity - system.Body(0).velocity};
        EXPECT_NEAR(StateToElements(rel, galactic_units::kG * 2e11).e, e, 1e-9);
        const int steps = 25000;
        for (int k = 0; k < steps; ++k) Yoshida4Step(system, settings.time_to_pericentre / steps);
        const Vec3 r = system.Body(1).position - system.Body(0).position;
        const Vec3 v = system.Body(1).velocity - system.Body(0).velocity;
        EXPECT_NEAR(Norm(r), settings.pericentre, 0.01 * settings.pericentre) << "e " << e;
        // Closest approach now: the centres neither approach nor recede.
        EXPECT_NEAR(Dot(r, v) / (Norm(r) * Norm(v)), 0, 1e-3) << "e " << e;
    }
}

}  // namespace
}  // namespace celestra

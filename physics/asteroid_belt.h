#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "physics/coorbital_motion.h"
#include "physics/nbody.h"
#include "physics/orbital_elements.h"
#include "physics/vec3.h"

namespace celestra {

class JacobiWisdomHolman;

// Jupiter's orbit about the Sun (of one solar mass): its mass in solar masses, the
// semi-major axis in AU and the eccentricity of the relative orbit.
struct SunJupiter {
    double jupiter_mass = 0;
    double a = 5.20288700;
    double e = 0;
};

// Why an asteroid left the run.
enum class AsteroidFate : uint8_t {
    Orbiting,
    MetJupiter,  // came inside Jupiter's Hill radius, where a fixed step cannot follow it
    HitSun,      // came inside the Sun's radius
    Escaped,     // went beyond ten times Jupiter's distance
};

// Semi-major axis (AU), eccentricity and inclination (radians) of an osculating orbit.
struct OsculatingOrbit {
    double a = 0, e = 0, i = 0;
};

// The Sun, Jupiter and massless asteroids in AU, years and solar masses, the centre of mass at
// rest at the origin, moved by the Wisdom-Holman map in Jacobi coordinates, in which the Sun and
// Jupiter alone move exactly. Jupiter starts at its perihelion on the x axis; the asteroids
// start from elements about the Sun, taken as heliocentric positions with velocities about the
// centre of mass, the coordinates in which the Sun's own wobble leaves their elements alone.
class AsteroidBelt {
public:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();

    AsteroidBelt(const SunJupiter& planet, const std::vector<OrbitalElements>& asteroids);
    ~AsteroidBelt();
    AsteroidBelt(const AsteroidBelt&) = delete;
    AsteroidBelt& operator=(const AsteroidBelt&) = delete;

    // Moves on by whole steps as far as time t; asteroids that meet Jupiter, hit the Sun or
    // escape are taken out at the step they do.
    void AdvanceTo(double t);
    double Time() const { return static_cast<double>(steps_) * step_; }
    // A thirtieth of the shortest period at the start, at most a hundredth of Jupiter's.
    double StepSize() const { return step_; }

    const SunJupiter& Planet() const { return planet_; }
    double MassFraction() const { return mu_; }  // m / (M + m)
    double JupiterMeanMotion() const { return n_; }  // radians a year
    double HillRadius() const { return hill_; }
    StateVector Sun() const { return system_.Body(0); }
    StateVector Jupiter() const { return system_.Body(1); }

    size_t Count() const { return fate_.size(); }
    size_t Remaining() const { return ids_.size() - removed_since_rebuild_; }
    AsteroidFate Fate(size_t k) const { return fate_[k]; }
    double RemovedAt(size_t k) const { return removed_at_[k]; }
    // Inertial position and velocity; for one taken out, where it was then.
    StateVector Asteroid(size_t k) const;
    // The elements about the Sun that the asteroids started from: heliocentric position,
    // velocity about the centre of mass, mu = G M_sun.
    OsculatingOrbit Osculating(size_t k) const;
    // P / P_J from the osculating semi-major axis by Kepler's third law.
    double PeriodRatio(double a) const;
    // The Jacobi constant C = 2 G M / r1 + 2 G m / r2 + 2 n (x vy - y vx) - v^2 over (n a_J)^2,
    // from the inertial state: the constant of the frame turning with a circular Jupiter, in
    // that frame's units, so that L4 and L5 have C = 3 - mu.
    double Jacobi(size_t k) const;
    double StartJacobi(size_t k) const { return jacobi0_[k]; }
    // An inertial position seen in the frame turning with Jupiter about the centre of mass,
    // Jupiter on the +x axis, in AU.
    Vec3 Rotating(const Vec3& inertial) const;

    // Follows one asteroid (kNone: none) at every step from now on: its track in the turning
    // frame, the kind of its orbit there, and its mean period against Jupiter's.
    void Watch(size_t k);
    size_t Watched() const { return watched_; }
    // Hands over the turning-frame positions of the followed asteroid since the last call.
    void TakeTrack(std::vector<Vec3>& track);
    const CoorbitalWatch& Coorbital() const { return coorbital_; }
    // P / P_J from the mean longitudes gone round since the watch began; NaN before the
    // asteroid went round once.
    double MeanPeriodRatio() const;

    // Everything the run needs to go on exactly from now: the integrator, the asteroids taken
    // out and the watch. RestoreState takes it into a belt just made from the same planet and
    // asteroids; false, the belt unchanged, when the numbers do not fit.
    std::vector<double> SaveState() const;
    bool RestoreState(std::span<const double> state);

private:
    void Check();
    void WatchStep();
    // The mean longitudes of the followed asteroid and of Jupiter now.
    void Longitudes(double& asteroid, double& jupiter) const;

    SunJupiter planet_;
    double mu_, n_, hill_, step_;
    long steps_ = 0;
    NBodySystem system_;  // the map's state, for reading
    std::unique_ptr<JacobiWisdomHolman> map_;
    std::vector<size_t> ids_;   // asteroid of each test particle of the integrator
    std::vector<size_t> slot_;  // test particle of each asteroid, kNone once taken out
    size_t removed_since_rebuild_ = 0;
    std::vector<AsteroidFate> fate_;
    std::vector<double> removed_at_, jacobi0_;
    std::vector<StateVector> last_;  // where each taken-out asteroid was
    std::vector<bool> inbound_;      // of each test particle: falling towards the Sun
    double cos_ = 1, sin_ = 0;       // of Jupiter's direction from the Sun

    size_t watched_ = kNone;
    std::vector<Vec3> track_;
    CoorbitalWatch coorbital_;
    double lambda_ = 0, lambda_j_ = 0;        // the last mean longitudes
    double swept_ = 0, swept_j_ = 0;          // the mean longitudes gone round since the watch began
};

}  // namespace celestra

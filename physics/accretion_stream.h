#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace celestra {

// Gas leaving L1 of a Roche-lobe-filling donor, followed as ballistic particles in the orbital
// plane of the rotating binary frame (binary-frame units; the accretor is the primary at
// (-mu, 0), the donor the secondary at (1 - mu, 0)). Particles that come within the
// interaction radius of each other lose part of their relative velocity, which keeps their
// common momentum and angular momentum and dissipates the energy, so that the stream that
// hits itself settles into a ring near the circularisation radius and then spreads into a disc.
struct AccretionStreamSettings {
    double mass_ratio = 0.5;           // M_donor / M_accretor
    double injection_speed = 0.01;     // of the gas through L1 (about its sound speed)
    double accretor_radius = 0.02;     // particles that reach it are accreted
    double interaction_radius = 0.015;
    double damping_rate = 20;          // fraction of the relative velocity lost per unit time
    double step = 1e-3;                // fixed integration step
    int max_particles = 4000;
    uint64_t seed = 1;
};

struct StreamParticle {
    double x, y, vx, vy;
};

class AccretionStream {
public:
    explicit AccretionStream(const AccretionStreamSettings& settings);

    // Injects count new particles at L1 and then moves everything on by dt.
    void Advance(double dt, int count);

    const std::vector<StreamParticle>& Particles() const { return particles_; }
    long Accreted() const { return accreted_; }
    long Lost() const { return lost_; }  // fell back onto the donor or left the system
    double DonorMassFraction() const { return mu_; }
    double L1() const { return l1_; }

    // Where gas with the specific angular momentum it had at L1 would orbit the accretor:
    // (1 + q) (b1 / a)^4, b1 the distance from the accretor to L1.
    double CircularisationRadius() const;

private:
    void Inject(int count);
    void Step(double dt);
    void Dissipate(double dt);
    void RemoveFinished();

    AccretionStreamSettings settings_;
    double mu_, l1_, donor_radius_;
    std::vector<StreamParticle> particles_;
    std::mt19937_64 random_;
    long accreted_ = 0, lost_ = 0;
    // Cell lists of the neighbour search, kept to avoid allocating every step.
    std::vector<int> cell_head_, next_in_cell_;
};

}  // namespace celestra

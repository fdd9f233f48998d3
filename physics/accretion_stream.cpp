#include "physics/accretion_stream.h"

#include <algorithm>
#include <cmath>

#include "physics/restricted_three_body.h"
#include "physics/roche.h"

namespace celestra {
namespace {

// The box the neighbour search covers; particles that leave it are lost from the system.
constexpr double kHalfWidth = 2.0;

void Derivatives(double mu, const StreamParticle& p, StreamParticle& d) {
    const Vec3 g = EffectivePotentialGradient(mu, {p.x, p.y, 0});
    d = {p.vx, p.vy, 2 * p.vy - g.x, -2 * p.vx - g.y};
}

StreamParticle Add(const StreamParticle& p, const StreamParticle& d, double h) {
    return {p.x + h * d.x, p.y + h * d.y, p.vx + h * d.vx, p.vy + h * d.vy};
}

}  // namespace

AccretionStream::AccretionStream(const AccretionStreamSettings& settings)
    : settings_(settings),
      mu_(celestra::MassFraction(settings.mass_ratio)),
      l1_(LagrangePoints(mu_)[0].x),
      donor_radius_(RocheLobeVolumeRadius(settings.mass_ratio)),
      random_(settings.seed) {}

double AccretionStream::CircularisationRadius() const {
    const double b1 = l1_ + mu_;
    return (1 + settings_.mass_ratio) * b1 * b1 * b1 * b1;
}

void AccretionStream::Inject(int count) {
    std::normal_distribution<double> jitter(0, settings_.injection_speed);
    const double spread = 0.1 * settings_.interaction_radius;
    for (int k = 0; k < count && static_cast<int>(particles_.size()) < settings_.max_particles; ++k) {
        // Through the nozzle towards the accretor, with thermal scatter.
        particles_.push_back({l1_ - spread * std::fabs(jitter(random_)) / settings_.injection_speed,
                              spread * jitter(random_) / settings_.injection_speed,
                              -std::fabs(jitter(random_)) - settings_.injection_speed,
                              jitter(random_)});
    }
}

void AccretionStream::Step(double dt) {
    for (StreamParticle& p : particles_) {
        StreamParticle k1, k2, k3, k4;
        Derivatives(mu_, p, k1);
        Derivatives(mu_, Add(p, k1, 0.5 * dt), k2);
        Derivatives(mu_, Add(p, k2, 0.5 * dt), k3);
        Derivatives(mu_, Add(p, k3, dt), k4);
        p.x += dt / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x);
        p.y += dt / 6 * (k1.y + 2 * k2.y + 2 * k3.y + k4.y);
        p.vx += dt / 6 * (k1.vx + 2 * k2.vx + 2 * k3.vx + k4.vx);
        p.vy += dt / 6 * (k1.vy + 2 * k2.vy + 2 * k3.vy + k4.vy);
    }
}

void AccretionStream::Dissipate(double dt) {
    const double h = settings_.interaction_radius;
    const int cells = static_cast<int>(2 * kHalfWidth / h) + 1;
    cell_head_.assign(static_cast<size_t>(cells) * cells, -1);
    next_in_cell_.resize(particles_.size());
    auto cell_of = [&](double v) {
        return std::clamp(static_cast<int>((v + kHalfWidth) / h), 0, cells - 1);
    };
    for (size_t k = 0; k < particles_.size(); ++k) {
        const size_t c = static_cast<size_t>(cell_of(particles_[k].y)) * cells + cell_of(particles_[k].x);
        next_in_cell_[k] = cell_head_[c];
        cell_head_[c] = static_cast<int>(k);
    }
    const double f = 0.5 * std::min(1.0, settings_.damping_rate * dt);
    for (size_t k = 0; k < particles_.size(); ++k) {
        StreamParticle& p = particles_[k];
        const int cx = cell_of(p.x), cy = cell_of(p.y);
        for (int j = std::max(cy - 1, 0); j <= std::min(cy + 1, cells - 1); ++j) {
            for (int i = std::max(cx - 1, 0); i <= std::min(cx + 1, cells - 1); ++i) {
                for (int m = cell_head_[static_cast<size_t>(j) * cells + i]; m >= 0; m = next_in_cell_[m]) {
                    if (m <= static_cast<int>(k)) continue;  // each pair once
                    StreamParticle& o = particles_[m];
                    const double dx = o.x - p.x, dy = o.y - p.y;
                    if (dx * dx + dy * dy >= h * h) continue;
                    const double dvx = f * (o.vx - p.vx), dvy = f * (o.vy - p.vy);
                    p.vx += dvx;
                    p.vy += dvy;
                    o.vx -= dvx;
                    o.vy -= dvy;
                }
            }
        }
    }
}

void AccretionStream::RemoveFinished() {
    const double accretor = -mu_, donor = 1 - mu_;
    const double r_acc2 = settings_.accretor_radius * settings_.accretor_radius;
    const double r_don2 = donor_radius_ * donor_radius_;
    auto finished = [&](const StreamParticle& p) {
        const double a2 = (p.x - accretor) * (p.x - accretor) + p.y * p.y;
        if (a2 < r_acc2) {
            ++accreted_;
            return true;
        }
        const double d2 = (p.x - donor) * (p.x - donor) + p.y * p.y;
        if (d2 < r_don2 || std::fabs(p.x) > kHalfWidth || std::fabs(p.y) > kHalfWidth) {
            ++lost_;
            return true;
        }
        return false;
    };
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), finished), particles_.end());
}

void AccretionStream::Advance(double dt, int count) {
    Inject(count);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / settings_.step)));
    const double h = dt / steps;
    for (int s = 0; s < steps; ++s) {
        Step(h);
        Dissipate(h);
        RemoveFinished();
    }
}

}  // namespace celestra

#include "physics/asteroid_belt.h"

#include <algorithm>
#include <cmath>

#include "physics/units.h"
#include "physics/wisdom_holman.h"

namespace celestra {
namespace {

constexpr double kG = solar_units::kG;
constexpr double kStepsPerShortestPeriod = 30;
constexpr double kStepsPerJupiterPeriod = 100;
constexpr double kEscapeDistance = 10;  // in Jupiter's semi-major axes

double Period(double a, double gm) { return kTwoPi * std::sqrt(a * a * a / gm); }

// The least distance from the Sun on the osculating conic, q = h^2 / (G M (1 + e)).
double Perihelion(const StateVector& relative) {
    const Vec3 &r = relative.position, &v = relative.velocity;
    const double radius = Norm(r);
    const Vec3 e = ((Dot(v, v) - kG / radius) * r - Dot(r, v) * v) / kG;
    const Vec3 h = Cross(r, v);
    return Dot(h, h) / (kG * (1 + Norm(e)));
}

double MeanLongitude(const StateVector& relative, double gm) {
    const OrbitalElements el = StateToElements(relative, gm);
    return el.node + el.periastron + el.mean_anomaly;
}

}  // namespace

AsteroidBelt::AsteroidBelt(const SunJupiter& planet, const std::vector<OrbitalElements>& asteroids)
    : planet_(planet),
      mu_(planet.jupiter_mass / (1 + planet.jupiter_mass)),
      n_(MeanMotion(planet.a, kG * (1 + planet.jupiter_mass))),
      hill_(planet.a * (1 - planet.e) * std::cbrt(mu_ / 3)),
      system_(kG) {
    double shortest = kTwoPi / n_;
    step_ = shortest / kStepsPerJupiterPeriod;
    for (const OrbitalElements& el : asteroids)
        if (el.e < 1) step_ = std::min(step_, Period(el.a, kG) / kStepsPerShortestPeriod);

    const OrbitalElements jupiter{planet.a, planet.e, 0, 0, 0, 0};
    const StateVector rel = ElementsToState(jupiter, kG * (1 + planet.jupiter_mass));
    system_.AddBody(1, {-mu_ * rel.position, -mu_ * rel.velocity});
    system_.AddBody(planet.jupiter_mass, {(1 - mu_) * rel.position, (1 - mu_) * rel.velocity});
    const Vec3 sun = system_.Body(0).position;
    for (size_t k = 0; k < asteroids.size(); ++k) {
        const StateVector s = ElementsToState(asteroids[k], kG);
        system_.AddTestParticle({sun + s.position, s.velocity});
        ids_.push_back(k);
        slot_.push_back(k);
    }
    fate_.assign(asteroids.size(), AsteroidFate::Orbiting);
    removed_at_.assign(asteroids.size(), 0);
    last_.resize(asteroids.size());
    inbound_.assign(asteroids.size(), false);
    for (size_t k = 0; k < asteroids.size(); ++k) jacobi0_.push_back(Jacobi(k));
    // What is read is what the map holds from the start, so that a map's saved state read back
    // gives the same readings.
    map_ = std::make_unique<JacobiWisdomHolman>(system_);
    map_->CopyTo(system_);
}

AsteroidBelt::~AsteroidBelt() = default;

void AsteroidBelt::AdvanceTo(double t) {
    const long target = static_cast<long>(std::floor(t / step_ * (1 + 1e-12)));
    while (steps_ < target) {
        // A drift that fails to converge leaves that asteroid where it was; it is met by Jupiter
        // or the Sun, which the check below sees.
        map_->Step(step_);
        ++steps_;
        map_->CopyTo(system_);
        Check();
        if (watched_ != kNone) WatchStep();
    }
    if (removed_since_rebuild_ == 0) return;
    // The integrator goes on with the asteroids still orbiting only; the others leave it
    // without touching the rest, so a run is the same whatever the frames it is advanced in.
    NBodySystem kept(kG);
    kept.AddBody(1, system_.Body(0));
    kept.AddBody(planet_.jupiter_mass, system_.Body(1));
    std::vector<size_t> ids;
    std::vector<bool> inbound, keep(ids_.size());
    for (size_t s = 0; s < ids_.size(); ++s) {
        const size_t k = ids_[s];
        keep[s] = fate_[k] == AsteroidFate::Orbiting;
        if (!keep[s]) continue;
        slot_[k] = kept.AddTestParticle(system_.TestParticle(s));
        ids.push_back(k);
        inbound.push_back(inbound_[s]);
    }
    system_ = std::move(kept);
    ids_ = std::move(ids);
    inbound_ = std::move(inbound);
    removed_since_rebuild_ = 0;
    map_->KeepTestParticles(keep);
}

void AsteroidBelt::Check() {
    const Vec3 sun = system_.Body(0).position, jupiter = system_.Body(1).position;
    const double d = Norm(jupiter - sun);
    cos_ = (jupiter.x - sun.x) / d;
    sin_ = (jupiter.y - sun.y) / d;
    const double hill2 = hill_ * hill_, sun2 = solar_units::kSolarRadius * solar_units::kSolarRadius;
    const double far = kEscapeDistance * planet_.a, far2 = far * far;
    const Vec3 sun_velocity = system_.Body(0).velocity;
    const PhaseArrays& p = system_.TestParticles();
    for (size_t s = 0; s < ids_.size(); ++s) {
        const size_t k = ids_[s];
        if (fate_[k] != AsteroidFate::Orbiting) continue;
        const Vec3 r{p.x[s], p.y[s], p.z[s]};
        const Vec3 from_sun = r - sun, from_jupiter = r - jupiter;
        const Vec3 v = Vec3{p.vx[s], p.vy[s], p.vz[s]} - sun_velocity;
        const double rs2 = Dot(from_sun, from_sun), rj2 = Dot(from_jupiter, from_jupiter);
        // A perihelion inside the Sun is passed within a step, so it is looked for whenever the
        // asteroid turned from falling in to moving out.
        const bool inbound = Dot(from_sun, v) < 0;
        const bool passed_perihelion = inbound_[s] && !inbound;
        inbound_[s] = inbound;
        AsteroidFate fate = AsteroidFate::Orbiting;
        if (!(rj2 >= hill2)) fate = AsteroidFate::MetJupiter;  // a failed step gives NaN here too
        else if (rs2 < sun2 || (passed_perihelion && Perihelion({from_sun, v}) < solar_units::kSolarRadius))
            fate = AsteroidFate::HitSun;
        else if (rs2 > far2) fate = AsteroidFate::Escaped;
        if (fate == AsteroidFate::Orbiting) continue;
        fate_[k] = fate;
        removed_at_[k] = Time();
        last_[k] = system_.TestParticle(s);
        slot_[k] = kNone;
        ++removed_since_rebuild_;
    }
}

StateVector AsteroidBelt::Asteroid(size_t k) const {
    return slot_[k] == kNone ? last_[k] : system_.TestParticle(slot_[k]);
}

OsculatingOrbit AsteroidBelt::Osculating(size_t k) const {
    const StateVector s = Asteroid(k);
    const Vec3 r = s.position - system_.Body(0).position, &v = s.velocity;
    const double radius = Norm(r), v2 = Dot(v, v);
    const Vec3 h = Cross(r, v);
    // e = ((v^2 - mu / r) r - (r . v) v) / mu
    const Vec3 e = ((v2 - kG / radius) * r - Dot(r, v) * v) / kG;
    return {1 / (2 / radius - v2 / kG), Norm(e), std::atan2(std::hypot(h.x, h.y), h.z)};
}

double AsteroidBelt::PeriodRatio(double a) const {
    return std::sqrt(a * a * a / (planet_.a * planet_.a * planet_.a) * (1 + planet_.jupiter_mass));
}

double AsteroidBelt::Jacobi(size_t k) const {
    const StateVector s = Asteroid(k);
    const Vec3 &r = s.position, &v = s.velocity;
    const double r1 = Norm(r - system_.Body(0).position), r2 = Norm(r - system_.Body(1).position);
    const double c = 2 * kG / r1 + 2 * kG * planet_.jupiter_mass / r2 + 2 * n_ * (r.x * v.y - r.y * v.x) - Dot(v, v);
    const double unit = n_ * planet_.a;
    return c / (unit * unit);
}

Vec3 AsteroidBelt::Rotating(const Vec3& r) const {
    return {cos_ * r.x + sin_ * r.y, -sin_ * r.x + cos_ * r.y, r.z};
}

void AsteroidBelt::Watch(size_t k) {
    watched_ = k;
    track_.clear();
    coorbital_ = CoorbitalWatch();
    swept_ = swept_j_ = 0;
    if (k == kNone || fate_[k] != AsteroidFate::Orbiting) return;
    Longitudes(lambda_, lambda_j_);
    coorbital_.Add(lambda_ - lambda_j_);
    track_.push_back(Rotating(Asteroid(k).position));
}

void AsteroidBelt::Longitudes(double& asteroid, double& jupiter) const {
    const StateVector sun = system_.Body(0), planet = system_.Body(1), s = Asteroid(watched_);
    asteroid = MeanLongitude({s.position - sun.position, s.velocity}, kG);
    jupiter = MeanLongitude({planet.position - sun.position, planet.velocity - sun.velocity},
                            kG * (1 + planet_.jupiter_mass));
}

void AsteroidBelt::WatchStep() {
    if (fate_[watched_] != AsteroidFate::Orbiting) return;
    double lambda, lambda_j;
    Longitudes(lambda, lambda_j);
    swept_ += std::remainder(lambda - lambda_, kTwoPi);
    swept_j_ += std::remainder(lambda_j - lambda_j_, kTwoPi);
    lambda_ = lambda;
    lambda_j_ = lambda_j;
    coorbital_.Add(lambda - lambda_j);
    track_.push_back(Rotating(Asteroid(watched_).position));
}

void AsteroidBelt::TakeTrack(std::vector<Vec3>& track) {
    track.swap(track_);
    track_.clear();
}

double AsteroidBelt::MeanPeriodRatio() const {
    if (std::fabs(swept_) < kTwoPi) return std::numeric_limits<double>::quiet_NaN();
    return swept_j_ / swept_;
}

// The steps, Jupiter's direction, each test particle's asteroid and whether it falls towards the
// Sun, each asteroid taken out (in order) with its fate, time and last state, the watch with
// its track not yet taken, then the map.
std::vector<double> AsteroidBelt::SaveState() const {
    std::vector<double> out = {static_cast<double>(steps_), cos_, sin_, static_cast<double>(ids_.size())};
    for (size_t s = 0; s < ids_.size(); ++s) out.insert(out.end(), {static_cast<double>(ids_[s]), inbound_[s] ? 1.0 : 0.0});
    for (size_t k = 0; k < fate_.size(); ++k) {
        if (fate_[k] == AsteroidFate::Orbiting) continue;
        const Vec3 &r = last_[k].position, &v = last_[k].velocity;
        out.insert(out.end(), {static_cast<double>(fate_[k]), removed_at_[k], r.x, r.y, r.z, v.x, v.y, v.z});
    }
    out.insert(out.end(), {watched_ == kNone ? -1.0 : static_cast<double>(watched_), lambda_, lambda_j_, swept_, swept_j_});
    coorbital_.SaveState(out);
    out.push_back(static_cast<double>(track_.size()));
    for (const Vec3& p : track_) out.insert(out.end(), {p.x, p.y, p.z});
    map_->SaveState(out);
    return out;
}

bool AsteroidBelt::RestoreState(std::span<const double> state) {
    for (double x : state)
        if (!std::isfinite(x)) return false;
    const double count = static_cast<double>(Count());
    auto whole = [](double x, double below) { return x >= 0 && x < below && x == std::floor(x); };
    constexpr size_t kHead = 4, kPerRemoved = 8, kWatchHead = 5;
    if (state.size() < kHead || !whole(state[0], 1e15) || !whole(state[3], count + 1)) return false;
    const size_t orbiting = static_cast<size_t>(state[3]);
    const size_t watch = kHead + 2 * orbiting + kPerRemoved * (Count() - orbiting);
    if (state.size() < watch + kWatchHead + CoorbitalWatch::kStateSize + 1) return false;
    std::vector<size_t> ids;
    std::vector<bool> inbound;
    for (size_t s = 0; s < orbiting; ++s) {
        const double k = state[kHead + 2 * s], in = state[kHead + 2 * s + 1];
        if (!whole(k, count) || (!ids.empty() && k <= static_cast<double>(ids.back())) || (in != 0 && in != 1)) return false;
        ids.push_back(static_cast<size_t>(k));
        inbound.push_back(in == 1);
    }
    std::vector<AsteroidFate> fate(Count(), AsteroidFate::Orbiting);
    std::vector<double> removed_at(Count(), 0);
    std::vector<StateVector> last(Count());
    const double* removed = &state[kHead + 2 * orbiting];
    for (size_t k = 0, s = 0; k < Count(); ++k) {
        if (s < ids.size() && ids[s] == k) {
            ++s;
            continue;
        }
        if (removed[0] != 1 && removed[0] != 2 && removed[0] != 3) return false;
        fate[k] = static_cast<AsteroidFate>(removed[0]);
        removed_at[k] = removed[1];
        last[k] = {{removed[2], removed[3], removed[4]}, {removed[5], removed[6], removed[7]}};
        removed += kPerRemoved;
    }
    const double* w = &state[watch];
    if (w[0] != -1 && !whole(w[0], count)) return false;
    CoorbitalWatch coorbital;
    if (!coorbital.RestoreState(state.subspan(watch + kWatchHead, CoorbitalWatch::kStateSize))) return false;
    const size_t points = watch + kWatchHead + CoorbitalWatch::kStateSize;
    if (!whole(state[points], 1e9) || state.size() < points + 1 + 3 * static_cast<size_t>(state[points])) return false;
    std::vector<Vec3> track(static_cast<size_t>(state[points]));
    for (size_t n = 0; n < track.size(); ++n) track[n] = {state[points + 1 + 3 * n], state[points + 2 + 3 * n], state[points + 3 + 3 * n]};

    NBodySystem system(kG);
    system.AddBody(1, system_.Body(0));
    system.AddBody(planet_.jupiter_mass, system_.Body(1));
    for (size_t s = 0; s < ids.size(); ++s) system.AddTestParticle({});
    auto map = std::make_unique<JacobiWisdomHolman>(system);
    if (!map->RestoreState(state.subspan(points + 1 + 3 * track.size()))) return false;

    steps_ = static_cast<long>(state[0]);
    cos_ = state[1];
    sin_ = state[2];
    slot_.assign(Count(), kNone);
    for (size_t s = 0; s < ids.size(); ++s) slot_[ids[s]] = s;
    ids_ = std::move(ids);
    inbound_ = std::move(inbound);
    removed_since_rebuild_ = 0;
    fate_ = std::move(fate);
    removed_at_ = std::move(removed_at);
    last_ = std::move(last);
    watched_ = w[0] == -1 ? kNone : static_cast<size_t>(w[0]);
    lambda_ = w[1];
    lambda_j_ = w[2];
    swept_ = w[3];
    swept_j_ = w[4];
    coorbital_ = coorbital;
    track_ = std::move(track);
    map_ = std::move(map);
    system_ = std::move(system);
    map_->CopyTo(system_);
    return true;
}

}  // namespace celestra

#include "physics/elliptic_orbit.h"

#include <cmath>

#include "physics/kepler.h"
#include "physics/units.h"

namespace celestra {

namespace {

double Wrapped(double angle) {
    double a = std::fmod(angle, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

}  // namespace

EllipticOrbit::EllipticOrbit(const OrbitalElements& elements, double mu)
    : elements_(elements) {
    const double a = elements.a, e = elements.e;
    n_ = MeanMotion(a, mu);
    period_ = kTwoPi / n_;
    h_ = std::sqrt(mu * a * (1 - e) * (1 + e));
    b_ = a * std::sqrt((1 - e) * (1 + e));
    OrbitPlaneAxes(elements.i, elements.node, elements.periastron, p_, q_);
}

void EllipticOrbit::PlanePoint(double eccentric_anomaly, double& x, double& y) const {
    x = elements_.a * (std::cos(eccentric_anomaly) - elements_.e);
    y = b_ * std::sin(eccentric_anomaly);
}

OrbitPoint EllipticOrbit::At(double t) const {
    OrbitPoint point;
    const double e = elements_.e;
    point.mean_anomaly = Wrapped(elements_.mean_anomaly + n_ * t);
    const double E = SolveKepler(point.mean_anomaly, e);
    point.eccentric_anomaly = Wrapped(E);
    point.true_anomaly = Wrapped(TrueAnomalyFromEccentric(E, e));
    PlanePoint(E, point.plane_x, point.plane_y);
    point.radius = elements_.a * (1 - e * std::cos(E));
    // Velocity in the plane from dE/dt = n / (1 - e cos E).
    const double rate = n_ * elements_.a * elements_.a / point.radius;
    const double vx = -rate * std::sin(E), vy = rate * std::sqrt((1 - e) * (1 + e)) * std::cos(E);
    point.speed = std::hypot(vx, vy);
    point.state.position = point.plane_x * p_ + point.plane_y * q_;
    point.state.velocity = vx * p_ + vy * q_;
    const Vec3& r = point.state.position;
    point.longitude = Wrapped(std::atan2(r.y, r.x));
    point.latitude = std::asin(r.z / point.radius);
    return point;
}

Vec3 FromOrbitPlane(double x, double y, double i, double node, double periastron) {
    Vec3 p, q;
    OrbitPlaneAxes(i, node, periastron, p, q);
    return x * p + y * q;
}

}  // namespace celestra

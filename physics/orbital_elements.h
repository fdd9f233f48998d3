#pragma once
#include "physics/vec3.h"

namespace celestra {

// Keplerian elements of an ellipse (0 <= e < 1, a > 0) or a hyperbola (e > 1, a < 0). Angles
// in radians; for the hyperbola M is the mean hyperbolic anomaly. Circular orbits take
// omega = 0 and equatorial ones Omega = 0, so M then counts from the node or the x axis.
struct OrbitalElements {
    double a = 1;
    double e = 0;
    double i = 0;
    double node = 0;        // Omega, longitude of the ascending node
    double periastron = 0;  // omega, argument of periastron
    double mean_anomaly = 0;
};

// mu = G (m1 + m2) of the relative orbit.
StateVector ElementsToState(const OrbitalElements& elements, double mu);
// Elements of the osculating conic; a parabola (e = 1 to rounding) has no finite a, so such a
// state gives a of very large magnitude.
OrbitalElements StateToElements(const StateVector& state, double mu);

// n = sqrt(mu / |a|^3).
double MeanMotion(double a, double mu);
// Mean anomaly at time t of an orbit that passes periastron at time T, and back.
double MeanAnomalyAt(double t, double periastron_time, double a, double mu);
double PeriastronTime(double t, double mean_anomaly, double a, double mu);

// The parabola with periastron distance q, dt after periastron.
StateVector ParabolicState(double q, double i, double node, double periastron, double dt,
                           double mu);

// Unit vectors of the orbit plane: P towards periastron, Q 90 degrees ahead in the motion.
void OrbitPlaneAxes(double i, double node, double periastron, Vec3& p, Vec3& q);

}  // namespace celestra

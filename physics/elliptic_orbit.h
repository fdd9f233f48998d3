#pragma once
#include "physics/orbital_elements.h"
#include "physics/vec3.h"

namespace celestra {

// Where a body on a fixed ellipse (0 <= e < 1) stands at a time, with every anomaly and both
// frames: the orbit plane (x towards periapsis, y 90 degrees ahead in the motion) and the
// reference frame of the elements.
struct OrbitPoint {
    double mean_anomaly = 0;       // radians, in [0, 2 pi)
    double eccentric_anomaly = 0;  // radians, in [0, 2 pi)
    double true_anomaly = 0;       // radians, in [0, 2 pi)
    double radius = 0;
    double speed = 0;
    double plane_x = 0, plane_y = 0;
    StateVector state;
    double longitude = 0;  // of the position in the reference frame, radians in [0, 2 pi)
    double latitude = 0;   // radians in [-pi/2, pi/2]
};

// An unperturbed ellipse about a central mass: elements.mean_anomaly is the mean anomaly at
// t = 0; t and the period are in the time unit that mu implies.
class EllipticOrbit {
public:
    EllipticOrbit(const OrbitalElements& elements, double mu);

    OrbitPoint At(double t) const;
    double Period() const { return period_; }
    // Twice the areal velocity: the specific angular momentum sqrt(mu a (1 - e^2)).
    double AngularMomentum() const { return h_; }
    // The area the radius vector sweeps in dt (Kepler's second law: the same for any start).
    double SweptArea(double dt) const { return 0.5 * h_ * dt; }
    // The orbit-plane point at eccentric anomaly E.
    void PlanePoint(double eccentric_anomaly, double& x, double& y) const;
    const OrbitalElements& Elements() const { return elements_; }

private:
    OrbitalElements elements_;
    double n_, period_, h_, b_;
    Vec3 p_, q_;
};

// The orbit-plane point (x, y) in the reference frame of an orbit turned by the argument of
// periapsis, tilted by the inclination about the line of nodes and turned by the longitude of
// the node (radians). With partial angles this shows the construction step by step.
Vec3 FromOrbitPlane(double x, double y, double i, double node, double periastron);

}  // namespace celestra

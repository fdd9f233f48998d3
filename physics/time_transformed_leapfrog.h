#pragma once
#include "physics/nbody.h"

namespace celestra {

// Leapfrog and Yoshida-4 steps of equal length in a fictitious time s, with dt = ds / U in the
// kicks and dt = ds / (T - E0) in the drifts (U = -W the softened force function, T the kinetic
// energy, E0 the energy at the start): the logarithmic-Hamiltonian leapfrog of Mikkola and
// Tanikawa (1999) and Preto and Tremaine (1999). The steps in t shrink as the bodies close in,
// and the scheme stays symplectic and time-symmetric; for two bodies alone it follows the
// Kepler orbit exactly whatever its eccentricity, with an error in the time along it only.
// For systems of negative energy, where T - E0 stays positive.
class TimeTransformedLeapfrog {
public:
    // The fictitious step is chosen so that the first step at the present state lasts dt0.
    TimeTransformedLeapfrog(NBodySystem& system, double dt0);
    // The integrator as Binding() and FictitiousStep() of another gave it, to go on from a
    // saved state exactly as that one would.
    TimeTransformedLeapfrog(double binding, double fictitious_step) : binding_(binding), ds_(fictitious_step) {}

    // The same fictitious step for a copy of the system (a shadow twin), with its own E0, so that
    // the two are integrated alike.
    TimeTransformedLeapfrog For(NBodySystem& copy) const;

    // One step of the kick-drift-kick or the drift-kick-drift leapfrog, or of Yoshida's
    // fourth-order composition of three; each returns the time it covered.
    double LeapfrogStep(NBodySystem& system) { return Kdk(system, ds_); }
    double LeapfrogDkdStep(NBodySystem& system) { return Dkd(system, ds_); }
    double Yoshida4Step(NBodySystem& system) { return Yoshida4(system, &TimeTransformedLeapfrog::Kdk); }
    double Yoshida4DkdStep(NBodySystem& system) { return Yoshida4(system, &TimeTransformedLeapfrog::Dkd); }

    double Binding() const { return binding_; }  // -E0
    double FictitiousStep() const { return ds_; }

private:
    using Leapfrog = double (TimeTransformedLeapfrog::*)(NBodySystem&, double);
    double Kdk(NBodySystem& system, double ds);
    double Dkd(NBodySystem& system, double ds);
    double Yoshida4(NBodySystem& system, Leapfrog leapfrog);
    double Drift(NBodySystem& system, double ds);

    double binding_ = 0, ds_ = 0;
};

}  // namespace celestra

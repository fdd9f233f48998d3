#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "physics/galaxy_encounter.h"
#include "physics/vec3.h"
#include "simulations/kit/plot_panel.h"

namespace celestra {

// The two views of a galaxy encounter, square panels side by side: the orbit plane from
// above, and the same from a direction that can be turned; both centred on the centre of
// mass or on either galaxy, the stars coloured by galaxy, by the ring they started in or by
// their fate, the scales in kpc.
class GalaxyViews {
public:
    enum class Colouring { Galaxy, Ring, Fate };
    enum class Centre { Mass, First, Second };

    // Panels 1 and 2 with their left edges at left[0] and left[1] and their tops at top,
    // size pixels square.
    void Place(const std::array<int, 2>& left, int top, int size);
    // The second panel's direction of sight: azimuth in the orbit plane from +x, elevation
    // above it, degrees; it looks at the orbit plane edge-on at elevation 0.
    void Turn(double azimuth, double elevation);
    void SetField(double width) { field_ = width; }  // kpc across each panel
    void SetCentre(Centre centre) { centre_ = centre; }
    void SetColouring(Colouring colouring) { colouring_ = colouring; }
    Centre CentreOfView() const { return centre_; }
    Colouring Colours() const { return colouring_; }
    // The point the panels have in their middle: the centre of mass (the origin) or a galaxy's centre.
    Vec3 Middle(const NBodySystem& system) const;
    // The orbit-plane panel, whose window a recording of the run is played back in.
    const PlotPanel& Plane() const { return panels_[0]; }

    // Frames, scales and the orbits the centres would follow as point masses, kept as the
    // still picture of each panel.
    void DrawStill(const EncounterSettings& settings);
    // The stars and the centres as they are now, over the still picture.
    void DrawMoving(const GalaxyEncounter& encounter, const std::vector<ParticleFate>& fates);

    static uint8_t GalaxyColour(size_t galaxy);
    static uint8_t CentreColour();
    static uint8_t FateColour(ParticleFate fate);
    // The colour of ring k of n, red at the inside through the rainbow to magenta.
    static uint8_t RingColour(int k, int n);

private:
    void Project(int panel, const Vec3& r, double& x, double& y) const;
    std::string Title(int panel) const;
    void DrawOrbits(int panel, const EncounterSettings& settings);

    std::array<PlotPanel, 2> panels_;
    double azimuth_ = -90, elevation_ = 0, field_ = 240;
    Vec3 right_{1, 0, 0}, up_{0, 0, 1};
    Centre centre_ = Centre::Mass;
    Colouring colouring_ = Colouring::Galaxy;
    int rings_ = 1;
};

}  // namespace celestra

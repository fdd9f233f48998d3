#include "physics/accretion_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/restricted_three_body.h"

namespace celestra {
namespace {

TEST(AccretionStream, CircularisationRadiusOfEqualStars) {
    AccretionStreamSettings settings;
    settings.mass_ratio = 1;
    const AccretionStream stream(settings);
    EXPECT_NEAR(stream.L1(), 0, 1e-15);
    EXPECT_NEAR(stream.CircularisationRadius(), 2 * std::pow(0.5, 4), 1e-14);
}

// One particle has nobody to collide with: it moves ballistically and keeps its Jacobi
// constant until it reaches the accretor.
TEST(AccretionStream, LoneParticleKeepsItsJacobiConstant) {
    AccretionStreamSettings settings;
    AccretionStream stream(settings);
    stream.Advance(0, 1);
    ASSERT_EQ(stream.Particles().size(), 1u);
    auto jacobi = [&](const StreamParticle& p) {
        return JacobiConstant(stream.DonorMassFraction(), {p.x, p.y, 0, p.vx, p.vy, 0});
    };
    const double c0 = jacobi(stream.Particles()[0]);
    for (int frame = 0; frame < 20 && !stream.Particles().empty(); ++frame) {
        stream.Advance(0.05, 0);
        if (!stream.Particles().empty()) {
            EXPECT_NEAR(jacobi(stream.Particles()[0]), c0, 1e-6 * std::fabs(c0));
        }
    }
}

TEST(AccretionStream, StreamSettlesIntoRingNearCircularisationRadius) {
    AccretionStreamSettings settings;
    settings.mass_ratio = 0.5;
    AccretionStream stream(settings);
    for (int frame = 0; frame < 80; ++frame) stream.Advance(0.1, frame < 30 ? 10 : 0);
    const double accretor = -stream.DonorMassFraction();
    std::vector<double> radii;
    double angular_momentum = 0;
    for (const StreamParticle& p : stream.Particles()) {
        const double dx = p.x - accretor;
        radii.push_back(std::hypot(dx, p.y));
        // In the inertial frame, about the accretor.
        angular_momentum += dx * (p.vy + dx) - p.y * (p.vx - p.y);
    }
    ASSERT_GT(radii.size(), 100u);
    std::sort(radii.begin(), radii.end());
    const double median = radii[radii.size() / 2];
    EXPECT_NEAR(median, stream.CircularisationRadius(), 0.25 * stream.CircularisationRadius());
    EXPECT_LT(radii[3 * radii.size() / 4], 2 * stream.CircularisationRadius());
    EXPECT_GT(angular_momentum, 0);  // the disc turns with the orbit
    EXPECT_GT(stream.Accreted(), 0);
    EXPECT_EQ(stream.Accreted() + stream.Lost() + static_cast<long>(stream.Particles().size()), 300);
}

}  // namespace
}  // namespace celestra

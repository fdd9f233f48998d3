#include "physics/tides.h"

#include <gtest/gtest.h>

#include <cmath>

namespace celestra {
namespace {

// Two Sun-like stars six days apart: circularised in about a billion years.
class TidesTest : public testing::Test {
protected:
    TidalStar star1_, star2_;
    const double a_ = 0.06;

    void SetUp() override {
        star2_.mass = 0.8;
        star2_.radius = 0.0037;
    }
    TidalState Synchronised(double e) const {
        const double n = OrbitalMeanMotion(star1_, star2_, a_);
        return {a_, e, n, n};
    }
};

TEST_F(TidesTest, SynchronisedCircularOrbitStaysSo) {
    const TidalState start = Synchronised(0);
    const TidalRates rates = TidalDerivatives(star1_, star2_, start);
    EXPECT_EQ(rates.de, 0);
    EXPECT_NEAR(rates.da, 0, 1e-15 * a_ / CircularisationTime(star1_, star2_, a_));
    TidalEvolution evolution(star1_, star2_, start);
    ASSERT_TRUE(evolution.Advance(1e10));
    EXPECT_NEAR(evolution.State().a, a_, 1e-12 * a_);
    EXPECT_EQ(evolution.State().e, 0);
    EXPECT_NEAR(evolution.State().spin1, start.spin1, 1e-12 * start.spin1);
    EXPECT_NEAR(evolution.State().spin2, start.spin2, 1e-12 * start.spin2);
}

TEST_F(TidesTest, EccentricityDecaysOnTheCircularisationTime) {
    const double t_circ = CircularisationTime(star1_, star2_, a_);
    EXPECT_GT(t_circ, 1e8);
    EXPECT_LT(t_circ, 1e10);
    TidalEvolution evolution(star1_, star2_, Synchronised(0.02));
    // Frame by frame, as a simulation would.
    for (int frame = 0; frame < 100; ++frame) ASSERT_TRUE(evolution.Advance(t_circ / 100));
    EXPECT_NEAR(evolution.State().e / 0.02, std::exp(-1.0), 0.01);
    ASSERT_TRUE(evolution.Advance(9 * t_circ));
    EXPECT_NEAR(evolution.State().e / 0.02, std::exp(-10.0), 2e-5);
}

TEST_F(TidesTest, SpinApproachesSynchronismOnItsTimeScale) {
    TidalState start = Synchronised(0);
    const double n = start.spin1;
    start.spin1 = 0.5 * n;
    const TidalRates rates = TidalDerivatives(star1_, star2_, start);
    EXPECT_NEAR(rates.dspin1, (n - start.spin1) / SynchronisationTime(star1_, star2_, a_),
                1e-12 * std::fabs(rates.dspin1));
    EXPECT_EQ(rates.dspin2, 0);
    // Synchronising the star takes angular momentum from the orbit.
    EXPECT_LT(rates.da, 0);
}

TEST_F(TidesTest, TotalAngularMomentumIsKept) {
    const double n = OrbitalMeanMotion(star1_, star2_, a_);
    const TidalState start{a_, 0.3, 0.3 * n, 2.5 * n};
    const double j0 = TotalAngularMomentum(star1_, star2_, start);
    TidalEvolution evolution(star1_, star2_, start);
    ASSERT_TRUE(evolution.Advance(5 * CircularisationTime(star1_, star2_, a_)));
    EXPECT_NEAR(TotalAngularMomentum(star1_, star2_, evolution.State()), j0, 1e-8 * j0);
    EXPECT_LT(evolution.State().e, 0.3);
    // Both spins close in on the orbit.
    const double n_end = OrbitalMeanMotion(star1_, star2_, evolution.State().a);
    EXPECT_NEAR(evolution.State().spin1 / n_end, 1, 0.2);
    EXPECT_NEAR(evolution.State().spin2 / n_end, 1, 0.2);
}

}  // namespace
}  // namespace celestra

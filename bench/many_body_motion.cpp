// Frames of the many-body simulation on the headless device: the physics of a frame at 60 frames
// a second (steps, census, diagnostics) with its drawing, and the drawing alone, for a Plummer
// sphere of 1000 bodies (the size it is made for) and of 2000.
#include <benchmark/benchmark.h>

#include "headless_library.h"
#include "session/graphics_session.h"
#include "simulations/kit/parameter_form.h"
#include "simulations/swarm/many_body_motion.h"

namespace celestra {
namespace {

std::unique_ptr<Simulation> Started(int bodies, bool twin) {
    StartHeadlessLibrary();
    OpenGraphics();
    std::unique_ptr<Simulation> simulation = MakeManyBodyMotion().simulation;
    std::vector<double> values = simulation->Form().Presets[1].Values;  // Plummer
    values[1] = bodies;
    values[8] = twin ? 1 : 0;
    simulation->Start(values);
    simulation->DrawScreen();
    simulation->DrawFrame();
    return simulation;
}

void FramesPerSecond(benchmark::State& state, bool physics, bool twin) {
    std::unique_ptr<Simulation> simulation = Started(static_cast<int>(state.range(0)), twin);
    for (auto _ : state) {
        if (physics) simulation->Advance(1.0 / 60 * simulation->StartSpeed());
        simulation->DrawFrame();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    simulation.reset();
    CloseGraphics();
}

void BM_ManyBodyFrame(benchmark::State& state) { FramesPerSecond(state, true, false); }
void BM_ManyBodyFrameWithTwin(benchmark::State& state) { FramesPerSecond(state, true, true); }
void BM_ManyBodyDrawing(benchmark::State& state) { FramesPerSecond(state, false, false); }
BENCHMARK(BM_ManyBodyFrame)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyBodyFrameWithTwin)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyBodyDrawing)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace celestra

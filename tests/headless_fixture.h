#pragma once
// Runs the library in-process on the headless device: a script string for the input, a
// virtual clock, and EndProgram turned into an exception the test can catch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/headless_device.h"
#include "platform/program_end.h"
#include "session/graphics_session.h"
#include "session/library_variables.h"

namespace celestra::testing {

struct ProgramEnded {
    int code;
};

[[noreturn]] inline void ThrowProgramEnded(int code) { throw ProgramEnded{code}; }

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() { UseOwnTempDir(); }

    HeadlessDevice& StartDevice(std::string_view script = {}) {
        SetProgramEndHandler(&ThrowProgramEnded);
        auto device = std::make_unique<HeadlessDevice>(script, "test script");
        device_ = device.get();
        UseDevice(std::move(device));
        return *device_;
    }
    // The library started as a program starts it (TEMP is set by the test runner).
    HeadlessDevice& StartLibrary(std::string_view script = {}) {
        StartDevice(script);
        InitLibrary();
        return *device_;
    }
    HeadlessDevice& StartGraphics(std::string_view script = {}) {
        StartLibrary(script);
        OpenGraphics();
        return *device_;
    }
    void TearDown() override {
        if (GraphicsOpen) CloseGraphics();
        GraphDriver = DetectDriver;
        GraphMode = VgaHiMode;
        SetProgramEndHandler(nullptr);
        UseDevice(nullptr);
    }
    // Runs f and returns the exit code it ended the program with; fails when it returned.
    template <typename F>
    int ExitCodeOf(F&& f) {
        try {
            f();
        } catch (const ProgramEnded& ended) {
            return ended.code;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }
public:
    // Colour number of a pixel of the active page, in screen coordinates.
    static int Pixel(int x, int y) {
        const Screen& screen = TheScreen();
        return screen.pages[screen.activePage][static_cast<size_t>(y) * screen.width + x];
    }
    // Number of pixels of colour c in the screen rectangle (x1, y1)-(x2, y2), corners included.
    static int CountColour(int x1, int y1, int x2, int y2, int c) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == c;
        return n;
    }

protected:
    // Test programs run side by side; each gets a TEMP of its own for the start-up probe and
    // the screen files.
    static void UseOwnTempDir() {
        static const std::string dir = [] {
            const char* base = std::getenv("TEMP");
            std::filesystem::path path = std::filesystem::path(base != nullptr ? base : ::testing::TempDir()) /
                                         ("run-" + std::to_string(getpid()));
            std::filesystem::create_directories(path);
            setenv("TEMP", path.c_str(), 1);
            return path.string();
        }();
        (void)dir;
    }

    HeadlessDevice* device_ = nullptr;
};

}  // namespace celestra::testing

#include "platform/headless_device.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/png_writer.h"
#include "platform/program_end.h"

namespace celestra {

namespace {
// A program still waiting this long after the script's last step has lost its input.
constexpr uint32_t kScriptEndTimeoutMs = 5000;
}

HeadlessDevice::HeadlessDevice() = default;

HeadlessDevice::HeadlessDevice(std::string_view scriptText, std::string_view scriptName)
    : scriptName_(scriptName), hasScript_(true) {
    std::string error;
    if (!ParseScript(scriptText, scriptName, steps_, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        EndProgram(2);
    }
}

HeadlessDevice::HeadlessDevice(std::vector<ScriptStep> steps, std::string_view scriptName)
    : steps_(std::move(steps)), scriptName_(scriptName), hasScript_(true) {}

std::unique_ptr<HeadlessDevice> HeadlessDevice::FromEnvironment() {
    std::unique_ptr<HeadlessDevice> device;
    const char* scriptFile = std::getenv("CELESTRA_SCRIPT");
    if (scriptFile == nullptr || *scriptFile == '\0') {
        device = std::make_unique<HeadlessDevice>();
    } else {
        std::ifstream in(scriptFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            // The device does not exist yet, so the program ends here without EndProgram.
            std::fprintf(stderr, "%s: the script cannot be read: %s\n", scriptFile, std::strerror(errno));
            std::exit(2);
        }
        std::string error;
        std::vector<ScriptStep> steps;
        if (!ParseScript(text.str(), scriptFile, steps, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(2);
        }
        device = std::make_unique<HeadlessDevice>(std::move(steps), scriptFile);
    }
    const char* mouse = std::getenv("CELESTRA_MOUSE");
    device->SetMouseAvailable(mouse == nullptr || std::strcmp(mouse, "none") != 0);
    return device;
}

bool HeadlessDevice::OpenScreen(Screen& screen) {
    screen_ = &screen;
    return true;
}

void HeadlessDevice::CloseScreen() { screen_ = nullptr; }

void HeadlessDevice::Sound(int hz) { tones_.push_back({clock_, hz}); }

void HeadlessDevice::NoSound() { tones_.push_back({clock_, 0}); }

void HeadlessDevice::WriteConsole(std::string_view text) {
    console_.append(text);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

bool HeadlessDevice::ReadConsoleLine(std::string& line) {
    line.clear();
    if (!hasScript_) {
        if (!std::getline(std::cin, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    for (;;) {
        Poll();
        if (keys_.empty()) {
            if (!KeyStepsRemain()) return false;
            continue;
        }
        uint8_t code = keys_.front();
        keys_.pop_front();
        if (code == 0) {  // extended keys mean nothing on the console
            if (!keys_.empty()) keys_.pop_front();
        } else if (code == 13) {
            WriteConsole(line + "\n");
            return true;
        } else if (code == 8) {
            if (!line.empty()) line.pop_back();
        } else {
            line.push_back(static_cast<char>(code));
        }
    }
}

bool HeadlessDevice::KeyStepsRemain() const {
    for (size_t i = active_ ? next_ - 1 : next_; i < steps_.size(); ++i) {
        if (steps_[i].kind == ScriptStep::Kind::Key) return true;
    }
    return false;
}

void HeadlessDevice::Poll() {
    ++polls_;
    ++clock_;
    Advance();
}

void HeadlessDevice::WaitForInput() {
    if (!hasScript_ && screen_ == nullptr) {
        // Text mode without a script reads the terminal; end of input counts as Enter.
        int c = std::getchar();
        keys_.push_back(c == EOF || c == '\n' ? 13 : static_cast<uint8_t>(c));
    }
}

void HeadlessDevice::Advance() {
    for (;;) {
        if (active_) {
            if (!CurrentTaken()) return;
            Finish(steps_[next_ - 1]);
            active_ = false;
            idleSince_ = clock_;
        }
        if (next_ >= steps_.size()) {
            if ((hasScript_ || screen_ != nullptr) && clock_ - idleSince_ > kScriptEndTimeoutMs) {
                std::fprintf(stderr, "script ended while waiting for input\n");
                EndProgram(3);
            }
            return;
        }
        const ScriptStep& step = steps_[next_++];
        if (step.kind == ScriptStep::Kind::Shot) {
            TakeShot(step);
            idleSince_ = clock_;
            continue;
        }
        Start(step);
        active_ = true;
    }
}

void HeadlessDevice::Start(const ScriptStep& step) {
    stepStart_ = clock_;
    appliedAtPoll_ = polls_;
    switch (step.kind) {
        case ScriptStep::Kind::Key:
            if (step.key.extended) keys_.push_back(0);
            keys_.push_back(step.key.code);
            break;
        case ScriptStep::Kind::Click:
        case ScriptStep::Kind::Press:
            mouse_.MoveTo(step.x, step.y);
            mouse_.Press(0);
            break;
        case ScriptStep::Kind::RightClick:
            mouse_.MoveTo(step.x, step.y);
            mouse_.Press(1);
            break;
        case ScriptStep::Kind::Move:
            mouse_.MoveTo(step.x, step.y);
            break;
        case ScriptStep::Kind::Release:
            mouse_.Release(0);
            mouse_.Release(1);
            break;
        case ScriptStep::Kind::Wait:
        case ScriptStep::Kind::Shot:
            break;
    }
}

bool HeadlessDevice::CurrentTaken() const {
    const ScriptStep& step = steps_[next_ - 1];
    bool mouseStep = step.kind == ScriptStep::Kind::Click || step.kind == ScriptStep::Kind::RightClick ||
                     step.kind == ScriptStep::Kind::Press || step.kind == ScriptStep::Kind::Move ||
                     step.kind == ScriptStep::Kind::Release;
    // Without a mouse driver nobody reads the mouse, so its steps pass unnoticed.
    if (mouseStep && !mouseAvailable_) return true;
    switch (step.kind) {
        case ScriptStep::Kind::Key:
            return keys_.empty();
        case ScriptStep::Kind::Click:
        case ScriptStep::Kind::Press:
            return mouse_.PendingPresses(0) == 0 || mouse_.DownSeen();
        case ScriptStep::Kind::RightClick:
            return mouse_.PendingPresses(1) == 0 || mouse_.DownSeen();
        case ScriptStep::Kind::Move:
        case ScriptStep::Kind::Release:
            return polls_ > appliedAtPoll_;
        case ScriptStep::Kind::Wait:
            return clock_ - stepStart_ >= step.ms;
        case ScriptStep::Kind::Shot:
            return true;
    }
    return true;
}

void HeadlessDevice::Finish(const ScriptStep& step) {
    if (step.kind == ScriptStep::Kind::Click) mouse_.Release(0);
    if (step.kind == ScriptStep::Kind::RightClick) mouse_.Release(1);
}

void HeadlessDevice::TakeShot(const ScriptStep& step) {
    std::string error;
    if (screen_ == nullptr) {
        error = "no picture to shoot: graphics mode is off";
    } else if (WritePng(step.file, *screen_, error)) {
        return;
    }
    std::fprintf(stderr, "%s:%d: shot %s: %s\n", scriptName_.c_str(), step.line, step.file.c_str(), error.c_str());
    EndProgram(2);
}

}  // namespace celestra

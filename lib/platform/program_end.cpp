#include "platform/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/device.h"

namespace celestra {

namespace {
ProgramEndHandler endHandler = nullptr;
}

void SetProgramEndHandler(ProgramEndHandler handler) { endHandler = handler; }

void EndProgram(int code) {
    if (endHandler != nullptr) {
        endHandler(code);
    }
    TheDevice().Shutdown();
    std::fflush(stdout);
    std::exit(code);
}

}  // namespace celestra

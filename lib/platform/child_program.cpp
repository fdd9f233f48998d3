#include "platform/child_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace celestra {

#ifdef __EMSCRIPTEN__

// The page's start-up script runs the program's module and settles when it has ended.
EM_ASYNC_JS(void, RunPageProgram, (const char* name), { await Module.celestraRunProgram(UTF8ToString(name)); });

int RunChildProgram(const std::string& file) {
    // The suite folder holds an entry for each program the page carries.
    if (access(file.c_str(), F_OK) != 0) return errno;
    std::fflush(nullptr);
    RunPageProgram(file.c_str());
    return 0;
}

#else

int RunChildProgram(const std::string& file) {
    std::string argument0 = file;
    char* argv[] = {argument0.data(), nullptr};
    // Our buffered output belongs before anything the child writes.
    std::fflush(nullptr);
    pid_t child = 0;
    const int result = posix_spawn(&child, file.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) return result;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) break;
    }
    return 0;
}

#endif

}  // namespace celestra

#include "shells/launch/run_program.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/child_program.h"
#include "platform/device.h"
#include "session/library_variables.h"
#include "shells/launch/change_dir.h"

namespace celestra {

namespace {

int DosErrorOf(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return 5;
        case ENOMEM:
        case E2BIG:
        case EAGAIN:
            return 8;
        case ENOEXEC:
            return 11;
        default:
            return 31;
    }
}

}  // namespace

std::string RunProgram(std::string_view name) {
    const std::string program(name.substr(0, kMaxTextLength));
    std::error_code noSuiteFolder;
    const std::filesystem::path suiteFolder = std::filesystem::current_path(noSuiteFolder);
    ChangeDir(program);
    const int error = RunChildProgram(program + std::string(kExecutableSuffix));
    const std::string failure = error != 0 ? "Dos Error #" + std::to_string(DosErrorOf(error)) : std::string();
    if (!failure.empty()) TheDevice().WriteConsole(failure + "\n");
    // ".." would leave the suite folder when the subdirectory is missing or links elsewhere, so
    // the folder we started in is entered by its name; ".." only when that name is unknown.
    std::error_code ignored;
    if (noSuiteFolder) {
        ChangeDir("..");
    } else {
        std::filesystem::current_path(suiteFolder, ignored);
    }
    return failure;
}

}  // namespace celestra

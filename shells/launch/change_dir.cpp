#include "shells/launch/change_dir.h"

#include <unistd.h>

#include <string>

#include "session/library_variables.h"

namespace celestra {

void ChangeDir(std::string_view dir) {
    const std::string path(dir.substr(0, kMaxTextLength));
    // The launcher goes on in whichever directory it is in; RunProgram returns to the suite
    // folder by its own means.
    [[maybe_unused]] const int result = chdir(path.c_str());
}

}  // namespace celestra

// A program the launcher tests start: writes its working directory, its argument count and
// its arguments to run.txt in that directory.
#include <unistd.h>

#include <climits>
#include <fstream>

int main(int argc, char** argv) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return 1;
    std::ofstream out("run.txt");
    out << cwd << "\n" << argc << "\n";
    for (int i = 1; i < argc; ++i) out << argv[i] << "\n";
    return out ? 0 : 1;
}

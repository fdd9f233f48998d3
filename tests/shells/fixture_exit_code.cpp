// A program the launcher tests start: leaves ran.txt behind as proof that it ran, then ends
// with a non-zero exit code.
#include <fstream>

int main() {
    std::ofstream("ran.txt") << "ran\n";
    return 7;
}

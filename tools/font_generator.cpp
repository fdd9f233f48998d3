// Placeholder until the font converter lands: writes an empty translation unit.
#include <fstream>
int main(int argc, char** argv) {
    if (argc != 4) return 2;
    std::ofstream(argv[3]) << "// fonts\n";
    return 0;
}

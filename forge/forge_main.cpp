#include "forge/forge_program.h"

#include "platform/program_end.h"

// The end goes through EndProgram, which also closes the device.
int main() { celestra::EndProgram(celestra::ForgeMain()); }

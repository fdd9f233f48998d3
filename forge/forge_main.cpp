#include "forge/forge_program.h"

int main() { return celestra::ForgeMain(); }

#include "shells/launch/launcher.h"

int main() { celestra::LauncherMain(); }

#pragma once

namespace celestra {

// Start-up of the library, run once by every program while still in text mode.
void InitLibrary();
// Makes sure TempDir names a directory in which files can be made, asking the user if not.
void ProbeTempDir();
double ComputeMachineEpsilon();
// Enters graphics mode, or when it is on already, clears the screen and resets the view ports.
void OpenGraphics();
void CloseGraphics();

}  // namespace celestra

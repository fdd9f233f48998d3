#pragma once

namespace celestra {

// The configuration form: one button per setting, each running the dialog that the matching
// Alt command runs. The form comes back after every dialog and closes with Ok or Esc.
void ConfigurationScreen();

}  // namespace celestra

#pragma once
#include <string>
#include <string_view>

#include "widgets/chooser_entries.h"

namespace celestra {

// The choosers walk the file system in the list box: a directory entry opens that directory,
// "../" goes up (from the root to the drive list, whose one entry is the root "/"). Paths are
// never cut; only the list shortens long names.

// path: a mask such as "*.PAS", possibly after a directory, relative to the working directory or
// absolute. On a pick path becomes the whole path of the chosen file. False on Esc.
bool ChooseFile(std::string& path);
// path: the directory to start in. On " [ Accept ]" path becomes the directory shown, with its
// trailing "/". False on Esc.
bool ChooseDirectory(std::string& path);

// The titled dialogs around the choosers; each gives back the screen and the drawing state and
// uses up the key or click that closed it.
// The whole path of the chosen file, or an empty text after Esc.
std::string OpenFileDialog(std::string_view mask);
// Starts in TempDir; an accepted directory becomes TempDir (without a trailing "/").
void TempDirDialog();

}  // namespace celestra

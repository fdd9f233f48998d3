#pragma once
#include <string>

namespace celestra {

// Creates a new file readable and writable by its owner only, never through a symbolic link
// and never onto a file someone else owns; a stale regular file of our own is removed first.
// Returns the open descriptor, or -1 with errno set.
int CreateOwnFile(const std::string& path);

}  // namespace celestra

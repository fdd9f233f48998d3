#pragma once
#include <string_view>

namespace celestra {

// Makes Dir (at most 255 characters) the current directory; whether it worked is not examined.
void ChangeDir(std::string_view dir);

}  // namespace celestra

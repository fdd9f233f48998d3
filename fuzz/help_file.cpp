// Any bytes as a help file: the search must end, and a page it finds must hold lines no longer
// than a help line and, when placed, a position that is a number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "session/help_file.h"

using namespace celestra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* topic : {"ABOUTTHISPROGRAM", "a"}) {
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
    if (file == nullptr) return 0;
    HelpPage page;
    long ticks = 0;
    const HelpSearch result = FindHelpTopic(file, topic, page, [&ticks] { ++ticks; });
    std::fclose(file);
    if (ticks > static_cast<long>(size) + 1) std::abort();
    if (result == HelpSearch::Found) {
      for (const std::string& line : page.Text)
        if (line.size() > kHelpLineLength) std::abort();
      if (page.Placed && !(std::isfinite(page.X) && std::isfinite(page.Y))) std::abort();
    }
  }
  return 0;
}

#pragma once
#include <string>

namespace celestra {

// What the program can still allocate, in bytes. The heap grows on demand, so its free space is
// the free part of the C library's heap plus the memory the system has available; a large new
// block is taken straight from the system, so the largest block is what the system has available.
struct MemoryFigures {
    double FreeBytes = 0;
    double LargestBlock = 0;
};

MemoryFigures ReadMemoryFigures();
std::string MemoryReportText(const MemoryFigures& figures);
// The notice of the figures as they are now.
void MemoryReport();

}  // namespace celestra

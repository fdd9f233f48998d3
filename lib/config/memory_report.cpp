#include "config/memory_report.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>

#include "session/number_format.h"
#include "widgets/message_box.h"

namespace celestra {

namespace {

// MemAvailable counts the caches the system would give up as well; without /proc the free
// pages are the nearest figure.
double SystemAvailableBytes() {
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        unsigned long long kb = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f) != nullptr)
            found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
        std::fclose(f);
        if (found) return static_cast<double>(kb) * 1024.0;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) : 0.0;
}

}  // namespace

MemoryFigures ReadMemoryFigures() {
    MemoryFigures figures;
    figures.LargestBlock = SystemAvailableBytes();
    figures.FreeBytes = figures.LargestBlock;
#if defined(__GLIBC__)
    figures.FreeBytes += static_cast<double>(mallinfo2().fordblks);
#endif
    return figures;
}

std::string MemoryReportText(const MemoryFigures& figures) {
    return FormatReal(figures.FreeBytes, 6, 0) + " bytes avaiable on heap. Largest block is " +
           FormatReal(figures.LargestBlock, 6, 0);
}

void MemoryReport() { MessageBox(MemoryReportText(ReadMemoryFigures())); }

}  // namespace celestra

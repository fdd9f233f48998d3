#include "shells/module_file/module_file.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/device.h"
#include "platform/program_end.h"
#include "shells/module_file/module_table.h"

namespace celestra {

namespace {

const ModuleTable* openTable = nullptr;

// The version comes first: the other fields of a table of another version may mean anything.
bool Usable(const ModuleTable* table, int32_t entryCount) {
    return table != nullptr && table->InterfaceVersion == kModuleInterfaceVersion && table->EntryCount == entryCount &&
           table->Entries != nullptr &&
           std::none_of(table->Entries, table->Entries + entryCount, [](ModuleEntry entry) { return entry == nullptr; });
}

#ifdef __EMSCRIPTEN__
// The simulations are linked into the shell; the module file beside it says which library
// version they were built for, and only then is the linked table taken.
const ModuleTable* LoadTable(const std::string& path, int32_t entryCount) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!std::getline(file, line) || line != "Celestra module file " + std::to_string(kModuleInterfaceVersion)) {
        return nullptr;
    }
    return Usable(&CelestraModuleTable, entryCount) ? &CelestraModuleTable : nullptr;
}
#else
const ModuleTable* LoadTable(const std::string& path, int32_t entryCount) {
    // Binding every symbol now turns a library routine the shell lacks (a module built for
    // another library) into a load error instead of a crash in the middle of a simulation.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    const auto* table = static_cast<const ModuleTable*>(dlsym(handle, "CelestraModuleTable"));
    if (!Usable(table, entryCount)) {
        dlclose(handle);
        return nullptr;
    }
    return table;
}
#endif

}  // namespace

void OpenModuleFile(std::string_view fileName, int32_t entryCount) {
    const std::string name(fileName);
    // A full path names the file in the current directory and is never searched for. The loader
    // knows a loaded file by the name it was opened with, and a full name also keeps a file of
    // the same name opened from another directory from being taken for this one.
    std::error_code noDirectory;
    const std::filesystem::path directory = std::filesystem::current_path(noDirectory);
    openTable = noDirectory ? nullptr : LoadTable(directory / name, entryCount);
    if (openTable == nullptr) {
        TheDevice().WriteConsole("File \"" + name + "\" not found.\n");
        EndProgram(1);
    }
}

void CallModuleEntry(int number) { openTable->Entries[number - 1](); }

}  // namespace celestra

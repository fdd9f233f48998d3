#include "widgets/file_choosers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/graphics.h"
#include "plot/view_port_state.h"
#include "session/area_store.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "widgets/list_box.h"
#include "widgets/message_box.h"

namespace celestra {

namespace {

constexpr size_t kMessageChars = 77;  // the widest text the message box shows
constexpr int16_t kFrameColor = 1;

int16_t I16(int v) { return static_cast<int16_t>(v); }

// Relative paths start at the working directory; "." and ".." steps are resolved by name, so
// going up returns to where the walk came from even through a symbolic link. Empty when the
// working directory is gone.
std::string Expanded(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path full(path);
    if (full.is_relative()) {
        std::error_code error;
        const fs::path base = fs::current_path(error);
        if (error) return {};
        full = base / full;
    }
    return full.lexically_normal().string();
}

// The root's parent is the drive list.
std::string Parent(const std::string& directory) {
    if (directory == "/") return {};
    const size_t slash = directory.find_last_of('/', directory.size() - 2);
    return slash == std::string::npos ? std::string() : directory.substr(0, slash + 1);
}

// The path keeps its end, which tells the directories apart, within the box's width.
std::string ReadErrorText(const std::string& directory, const std::string& reason) {
    const std::string head = "Error: Cannot read ", tail = ": " + reason;
    const size_t room = kMessageChars > head.size() + tail.size() + 8 ? kMessageChars - head.size() - tail.size() : 8;
    const std::string shown = directory.size() <= room ? directory : "..." + directory.substr(directory.size() - room + 3);
    return (head + shown + tail).substr(0, kMessageChars);
}

bool Choose(std::string& path, bool directoriesOnly) {
    std::string directory = Expanded(path), mask;
    if (directoriesOnly) {
        if (!directory.empty() && directory.back() != '/') directory += '/';
    } else {
        const size_t slash = directory.rfind('/');
        mask = slash == std::string::npos ? std::filesystem::path(path).filename().string() : directory.substr(slash + 1);
        directory = slash == std::string::npos ? std::string() : directory.substr(0, slash + 1);
    }
    // A pick past the count keeps the list as it was read, so its notices do not come again.
    ChooserEntries list;
    ListEntries shown;
    bool read = false;
    for (;;) {
        if (!read) {
            list = ReadChooserEntries(directory, mask, directoriesOnly);
            if (!list.ReadError.empty()) MessageBox(ReadErrorText(directory, list.ReadError));
            if (list.FilesLeftOut) MessageBox(" Error: too many files! ");
            shown.fill({});
            for (size_t k = 0; k < list.Entries.size(); ++k) shown[k] = ShownText(list.Entries[k]);
            read = true;
        }
        const int16_t count = I16(static_cast<int>(list.Entries.size()));
        int16_t choice = 1;
        const bool picked = ListBox(choice, count, shown);
        const ChooserEntry* entry = choice >= 1 && choice <= count ? &list.Entries[choice - 1] : nullptr;
        if (!picked || (entry != nullptr && (entry->Kind == EntryKind::File || entry->Kind == EntryKind::Accept))) {
            path = directoriesOnly || entry == nullptr ? directory : directory + entry->Name;
            return picked;
        }
        if (entry == nullptr) continue;
        directory = entry->Kind == EntryKind::Parent ? Parent(directory) : directory + entry->Name;
        read = false;
    }
}

// The blue title bar over the list box; the screen under both comes back when the chooser ends.
bool RunInFrame(std::string_view title, bool (*chooser)(std::string&), std::string& path) {
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    SetFillStyle(SolidFill, kFrameColor);
    const int16_t w = I16(14 * CharWidth), h = I16(14 * RowHeight);
    const int16_t x = I16((GetMaxX() - w) / 2), y = I16((GetMaxY() - h) / 2 - 5);
    AreaStore under;
    SaveArea(I16(x - 1), y, I16(x + w + 16), I16(y + h), under);
    HideMouse();
    Bar3D(x, I16(y + 3), I16(x + 16 * CharWidth - 3), I16(y + RowHeight + 3), 3, true);
    OutTextXY(I16(x + 6), I16(y + 8), title);
    ShowMouse();
    const bool chosen = chooser(path);
    SelectFullScreen();
    ClearInput();
    CheckForEvents();
    RestoreArea(I16(x - 1), y, under);
    RestoreGraphState(state);
    return chosen;
}

}  // namespace

bool ChooseFile(std::string& path) { return Choose(path, false); }

bool ChooseDirectory(std::string& path) { return Choose(path, true); }

std::string OpenFileDialog(std::string_view mask) {
    std::string path(mask);
    return RunInFrame("  Open File", &ChooseFile, path) ? path : std::string();
}

void TempDirDialog() {
    std::string path = TempDir;
    if (!RunInFrame("Temp Directory", &ChooseDirectory, path)) return;
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    TempDir = path;
}

}  // namespace celestra

// Single-instance marker: a named kernel event whose mere existence says that a first
// instance is alive. The system deletes it when the last handle closes: when the holder
// lets go of it, or ends, however it ends.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

namespace veltarion::platform {
namespace {

std::wstring widen(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));  // drop the terminator's slot
    return wide;
}

std::vector<HANDLE>& heldMarkers() {
    static std::vector<HANDLE> markers;
    return markers;
}

}  // namespace

bool acquireInstanceMarker(const char* name) {
    const std::wstring wideName = widen(name);
    // Cleared first so that a stale ERROR_ALREADY_EXISTS can never be read as our answer.
    SetLastError(ERROR_SUCCESS);
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, wideName.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (event != nullptr) CloseHandle(event);
        return false;
    }
    // Kept open until released or the process ends. A failed creation also counts as
    // first, so a broken marker never blocks the saver.
    if (event != nullptr) heldMarkers().push_back(event);
    return true;
}

void releaseInstanceMarkers() {
    for (const HANDLE event : heldMarkers()) CloseHandle(event);
    heldMarkers().clear();
}

}  // namespace veltarion::platform

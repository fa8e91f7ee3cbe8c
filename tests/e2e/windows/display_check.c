/* What a Windows program under this Wine sees of the displays: one line per monitor and per
 * display device, and whether each display's current mode is usable.
 *
 * Usage: veltarion_display_check
 * Prints "monitors N" (EnumDisplayMonitors), then for every display attached to the desktop
 * "display NAME WxH@HZ at X,Y listed|unlisted". A current mode is usable when it has an area
 * and is one of the modes the display lists (size, depth and refresh rate): otherwise a
 * full-screen start asks for a mode change that the display cannot make.
 * Exit codes: 0 every display usable, 1 one is not (the line says which), 2 no display. */
#include <windows.h>

#include <stdio.h>

static BOOL CALLBACK countMonitor(HMONITOR monitor, HDC context, LPRECT area, LPARAM count) {
    (void)monitor;
    (void)context;
    (void)area;
    ++*(int*)count;
    return TRUE;
}

static int isListed(const wchar_t* device, const DEVMODEW* current) {
    DEVMODEW mode;
    for (DWORD index = 0;; ++index) {
        ZeroMemory(&mode, sizeof mode);
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsW(device, index, &mode)) return 0;
        if (mode.dmPelsWidth == current->dmPelsWidth &&
            mode.dmPelsHeight == current->dmPelsHeight &&
            mode.dmBitsPerPel == current->dmBitsPerPel &&
            mode.dmDisplayFrequency == current->dmDisplayFrequency)
            return 1;
    }
}

int main(void) {
    int monitors = 0;
    EnumDisplayMonitors(NULL, NULL, countMonitor, (LPARAM)&monitors);
    printf("monitors %d\n", monitors);

    int displays = 0;
    int unusable = 0;
    DISPLAY_DEVICEW device;
    for (DWORD index = 0;; ++index) {
        ZeroMemory(&device, sizeof device);
        device.cb = sizeof device;
        if (!EnumDisplayDevicesW(NULL, index, &device, 0)) break;
        if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
        ++displays;
        DEVMODEW current;
        ZeroMemory(&current, sizeof current);
        current.dmSize = sizeof current;
        if (!EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &current)) {
            printf("display %ls has no current mode\n", device.DeviceName);
            ++unusable;
            continue;
        }
        const int usable = current.dmPelsWidth > 0 && current.dmPelsHeight > 0 &&
                           isListed(device.DeviceName, &current);
        printf("display %ls %lux%lu@%lu at %ld,%ld %s\n", device.DeviceName, current.dmPelsWidth,
               current.dmPelsHeight, current.dmDisplayFrequency, current.dmPosition.x,
               current.dmPosition.y, usable ? "listed" : "unlisted");
        if (!usable) ++unusable;
    }
    fflush(stdout);
    if (displays == 0) return 2;
    return unusable > 0 ? 1 : 0;
}

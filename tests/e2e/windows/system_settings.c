/* Sets and reads the system-wide settings a full-screen program may change behind the user's
 * back, from inside Wine. They are set for the session only (no SPIF_UPDATEINIFILE): Wine keeps
 * such values in its server, so every program of the prefix sees them while it runs.
 *
 * Usage: veltarion-system-settings get
 *        veltarion-system-settings set MOUSE_TRAILS FOREGROUND_LOCK_TIMEOUT_MS
 * Both print the values as they read them afterwards:
 *   mouse-trails N
 *   foreground-lock-timeout N
 * Exit codes: 0 done, 2 usage error, 1 the system refused a value. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { Usage = 2, Refused = 1 };

static int printSettings(void) {
    UINT trails = 0;
    DWORD timeout = 0;
    if (!SystemParametersInfoW(SPI_GETMOUSETRAILS, 0, &trails, 0) ||
        !SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0)) {
        fprintf(stderr, "cannot read the settings (error %lu)\n", GetLastError());
        return Refused;
    }
    printf("mouse-trails %u\nforeground-lock-timeout %lu\n", trails, timeout);
    return 0;
}

static int setSettings(const char* trailsText, const char* timeoutText) {
    char* end = NULL;
    const unsigned long trails = strtoul(trailsText, &end, 10);
    if (*trailsText == '\0' || *end != '\0') return Usage;
    const unsigned long timeout = strtoul(timeoutText, &end, 10);
    if (*timeoutText == '\0' || *end != '\0') return Usage;
    if (!SystemParametersInfoW(SPI_SETMOUSETRAILS, (UINT)trails, NULL, 0) ||
        !SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, (PVOID)(ULONG_PTR)timeout, 0)) {
        fprintf(stderr, "cannot set the settings (error %lu)\n", GetLastError());
        return Refused;
    }
    return printSettings();
}

int main(int argc, char** argv) {
    int result = Usage;
    if (argc == 2 && strcmp(argv[1], "get") == 0) result = printSettings();
    if (argc == 4 && strcmp(argv[1], "set") == 0) result = setSettings(argv[2], argv[3]);
    if (result == Usage) {
        fprintf(stderr, "usage: %s get | set MOUSE_TRAILS FOREGROUND_LOCK_TIMEOUT_MS\n", argv[0]);
    }
    fflush(stdout);
    return result;
}

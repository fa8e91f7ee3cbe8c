/* Finds top-level windows by their exact title and acts on them from inside Wine, where input
 * synthesised on the X side does not reliably reach a program's window.
 *
 * Usage: veltarion-send-input [--wait SECONDS] TITLE ACTION
 *   key      posts WM_KEYDOWN (the space bar, with its scan code) to the window
 *   button   posts WM_LBUTTONDOWN at (10, 10)
 *   move     posts a few WM_MOUSEMOVE across the window
 *   close    posts WM_CLOSE (what a program or the system asks a window to close with)
 *   sysclose posts WM_SYSCOMMAND SC_CLOSE (the close command of the taskbar or Alt+F4;
 *            the default window procedure turns it into WM_CLOSE)
 *   ping     prints "responding 1" if the window's thread handles a sent message within
 *            half a second, else "responding 0": the thread is in its message loop
 *   info     prints "count N" (windows with that title), then for the first one
 *            "client WxH", "visible 0|1" and "handle DECIMAL"
 *   text     prints the text of each child window, one a line (a message box's message
 *            and its buttons)
 *   display-off, display-on, display-dimmed
 *            sends WM_POWERBROADCAST PBT_POWERSETTINGCHANGE with the console display state
 *            (0, 1 or 2) as the system does: the POWERBROADCAST_SETTING is written into the
 *            window's process, since lParam points into the receiver's memory
 *   monitor-off, monitor-on
 *            the same with the monitor's power (GUID_MONITOR_POWER_ON, 0 or 1), what
 *            Windows 7 reports
 *   battery, mains
 *            the same with the power source (GUID_ACDC_POWER_SOURCE, 1 or 0)
 *   resume   sends WM_POWERBROADCAST PBT_APMRESUMEAUTOMATIC, the wake-up from sleep
 * With --wait, polls for up to SECONDS until such a window exists.
 * Exit codes: 0 done, 3 no window with that title, 2 usage error, 1 the message could not
 * be delivered. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { NotFound = 3, Usage = 2, NotDelivered = 1 };

/* GUID_CONSOLE_DISPLAY_STATE */
static const GUID ConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
/* GUID_MONITOR_POWER_ON */
static const GUID MonitorPowerOn = {
    0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};

/* GUID_ACDC_POWER_SOURCE */
static const GUID AcDcPowerSource = {
    0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

struct TitleSearch {
    const char* title;
    int count;
    HWND first;
};

static BOOL CALLBACK countTitle(HWND window, LPARAM parameter) {
    struct TitleSearch* search = (struct TitleSearch*)parameter;
    char title[256];
    if (GetWindowTextA(window, title, sizeof title) > 0 && strcmp(title, search->title) == 0) {
        if (search->count++ == 0) search->first = window;
    }
    return TRUE;
}

static struct TitleSearch findTitle(const char* title) {
    struct TitleSearch search = {title, 0, NULL};
    EnumWindows(countTitle, (LPARAM)&search);
    return search;
}

static void postMouseMoves(HWND window) {
    static const POINT Path[] = {{5, 5}, {40, 30}, {80, 60}, {20, 90}, {60, 10}};
    for (size_t i = 0; i < sizeof Path / sizeof Path[0]; ++i) {
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(Path[i].x, Path[i].y));
    }
}

static void printInfo(const struct TitleSearch* search) {
    RECT client = {0, 0, 0, 0};
    printf("count %d\n", search->count);
    GetClientRect(search->first, &client);
    printf("client %ldx%ld\n", client.right - client.left, client.bottom - client.top);
    printf("visible %d\n", IsWindowVisible(search->first) ? 1 : 0);
    printf("handle %lu\n", (unsigned long)(ULONG_PTR)search->first);
}

static BOOL CALLBACK printText(HWND child, LPARAM unused) {
    (void)unused;
    char text[1024];
    if (GetWindowTextA(child, text, sizeof text) > 0) printf("%s\n", text);
    return TRUE;
}

static int sendPowerBroadcast(HWND window, WPARAM event, LPARAM data) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(window, WM_POWERBROADCAST, event, data, SMTO_NORMAL, 5000, &ignored)
               ? 0
               : NotDelivered;
}

static int sendPowerSetting(HWND window, const GUID* powerSetting, DWORD state) {
    union {
        POWERBROADCAST_SETTING setting;
        unsigned char bytes[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)];
    } message;
    memset(&message, 0, sizeof message);
    message.setting.PowerSetting = *powerSetting;
    message.setting.DataLength = sizeof state;
    memcpy(message.setting.Data, &state, sizeof state);

    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return NotDelivered;
    void* remote =
        VirtualAllocEx(process, NULL, sizeof message, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    int result = NotDelivered;
    if (remote && WriteProcessMemory(process, remote, &message, sizeof message, NULL)) {
        result = sendPowerBroadcast(window, PBT_POWERSETTINGCHANGE, (LPARAM)remote);
    }
    /* Left in place when the message was not handled: a late reader must not fault. */
    if (remote && result == 0) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return result;
}

int main(int argc, char** argv) {
    int argument = 1;
    double waitSeconds = 0.0;
    if (argc > 2 && strcmp(argv[1], "--wait") == 0) {
        waitSeconds = atof(argv[2]);
        argument = 3;
    }
    if (argc - argument != 2) {
        fputs(
            "usage: veltarion-send-input [--wait SECONDS] TITLE "
            "key|button|move|close|sysclose|ping|info|text|display-off|display-on|display-dimmed|"
            "monitor-off|monitor-on|battery|mains|resume\n",
            stderr);
        return Usage;
    }
    const char* title = argv[argument];
    const char* action = argv[argument + 1];

    const DWORD deadline = GetTickCount() + (DWORD)(waitSeconds * 1000.0);
    struct TitleSearch search = findTitle(title);
    while (search.count == 0 && (LONG)(deadline - GetTickCount()) > 0) {
        Sleep(50);
        search = findTitle(title);
    }
    if (search.count == 0) {
        printf("count 0\n");
        return NotFound;
    }

    HWND window = search.first;
    if (strcmp(action, "key") == 0) {
        /* Repeat count 1 and the space bar's scan code: GLFW maps keys by scan code. */
        PostMessageA(window, WM_KEYDOWN, VK_SPACE, 1 | (0x39 << 16));
    } else if (strcmp(action, "button") == 0) {
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    } else if (strcmp(action, "move") == 0) {
        postMouseMoves(window);
    } else if (strcmp(action, "close") == 0) {
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else if (strcmp(action, "sysclose") == 0) {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (strcmp(action, "ping") == 0) {
        DWORD_PTR ignored = 0;
        const LRESULT answered =
            SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 500, &ignored);
        printf("responding %d\n", answered ? 1 : 0);
    } else if (strcmp(action, "info") == 0) {
        printInfo(&search);
    } else if (strcmp(action, "text") == 0) {
        EnumChildWindows(window, printText, 0);
    } else if (strcmp(action, "display-off") == 0) {
        return sendPowerSetting(window, &ConsoleDisplayState, 0);
    } else if (strcmp(action, "display-on") == 0) {
        return sendPowerSetting(window, &ConsoleDisplayState, 1);
    } else if (strcmp(action, "display-dimmed") == 0) {
        return sendPowerSetting(window, &ConsoleDisplayState, 2);
    } else if (strcmp(action, "monitor-off") == 0) {
        return sendPowerSetting(window, &MonitorPowerOn, 0);
    } else if (strcmp(action, "monitor-on") == 0) {
        return sendPowerSetting(window, &MonitorPowerOn, 1);
    } else if (strcmp(action, "battery") == 0) {
        return sendPowerSetting(window, &AcDcPowerSource, 1);
    } else if (strcmp(action, "mains") == 0) {
        return sendPowerSetting(window, &AcDcPowerSource, 0);
    } else if (strcmp(action, "resume") == 0) {
        return sendPowerBroadcast(window, PBT_APMRESUMEAUTOMATIC, 0);
    } else {
        fprintf(stderr, "unknown action '%s'\n", action);
        return Usage;
    }
    fflush(stdout);
    return 0;
}

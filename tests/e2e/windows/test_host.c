// A stand-in for the screensaver settings dialog: a top-level window "Veltarion Test Host"
// with a borderless child of 152 x 112 client pixels, the preview area. Prints the child's
// handle in decimal on the first line of standard output, then obeys one command per line
// on standard input and answers each on one line:
//   disable   -> "disabled"        EnableWindow(child, FALSE)
//   destroy   -> "destroyed"       DestroyWindow(child)
//   hide      -> "hidden"          ShowWindow(top-level, SW_HIDE): the preview is out of sight
//   show      -> "shown"           ShowWindow(top-level, SW_SHOW)
//   property  -> "property: yes|no"  whether the child carries the "GLFW" window property
//   wndproc   -> "wndproc: own|other" whether the child still has this program's procedure
//   size      -> "size: WxH"       the child's client size
//   resize    -> "resized: 200x150"  the child grows to that client size
//   children  -> "children: N"     how many windows the child has inside it
//   click     -> "clicked"         a left click of the system's mouse (SendInput) at the
//                child's centre, hit-tested as a user's click is
//   clicks    -> "clicks: N"       how many left-button presses the child itself received
//   preview   -> "preview: WxH property: yes|no" or "preview: none": the screensaver's own
//                window inside the child (found with FindWindowEx), its client size and
//                whether it carries the "GLFW" property
//   close-preview -> "close sent"  posts WM_CLOSE to that window ("no preview" without one)
//   quit-preview  -> "quit posted" posts WM_QUIT to that window ("no preview" without one)
//   quit      -> "bye", then exits with code 0 (end of input does the same)
// Commands run on the window's thread: the reader thread posts them to the top-level window.
#include <windows.h>

#include <stdio.h>
#include <string.h>

enum { PreviewWidth = 152, PreviewHeight = 112, GrownWidth = 200, GrownHeight = 150 };

enum Command {
    Disable = 1,
    Destroy,
    Hide,
    Show,
    Property,
    WndProc,
    Size,
    Resize,
    Children,
    Click,
    Clicks,
    PreviewWindow,
    ClosePreview,
    QuitPreview,
    Quit
};

#define WM_HOST_COMMAND (WM_APP + 1)

static HWND gTopLevel;
static HWND gPreview;
static int gClicks;

static LRESULT CALLBACK previewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) ++gClicks;
    return DefWindowProcW(window, message, wParam, lParam);
}

static BOOL clickAtCentre(void) {
    RECT bounds;
    if (!GetWindowRect(gPreview, &bounds) ||
        !SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2)) {
        return FALSE;
    }
    INPUT inputs[2] = {0};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

static int countChildren(void) {
    int count = 0;
    for (HWND child = FindWindowExW(gPreview, NULL, NULL, NULL); child;
         child = FindWindowExW(gPreview, child, NULL, NULL)) {
        ++count;
    }
    return count;
}

static void answer(const char* line) {
    fputs(line, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

static void describePreviewWindow(HWND preview) {
    char line[96];
    RECT client;
    if (!preview || !GetClientRect(preview, &client)) {
        answer("preview: none");
        return;
    }
    snprintf(line, sizeof line, "preview: %ldx%ld property: %s", client.right - client.left,
             client.bottom - client.top, GetPropW(preview, L"GLFW") ? "yes" : "no");
    answer(line);
}

static void postToPreviewWindow(HWND preview, UINT message, const char* sent) {
    if (!preview || !PostMessageW(preview, message, 0, 0)) {
        answer("no preview");
        return;
    }
    answer(sent);
}

static void runCommand(enum Command command) {
    char line[64];
    RECT client;
    // What a settings dialog does to stop a preview: the screensaver's window inside its own.
    const HWND preview = FindWindowExW(gPreview, NULL, NULL, NULL);
    switch (command) {
        case Disable:
            EnableWindow(gPreview, FALSE);
            answer("disabled");
            break;
        case Destroy:
            DestroyWindow(gPreview);
            answer("destroyed");
            break;
        case Hide:
            ShowWindow(gTopLevel, SW_HIDE);
            answer("hidden");
            break;
        case Show:
            ShowWindow(gTopLevel, SW_SHOW);
            answer("shown");
            break;
        case Property:
            answer(GetPropW(gPreview, L"GLFW") ? "property: yes" : "property: no");
            break;
        case WndProc:
            answer(GetWindowLongPtrW(gPreview, GWLP_WNDPROC) == (LONG_PTR)previewProc
                       ? "wndproc: own"
                       : "wndproc: other");
            break;
        case Size:
            if (!GetClientRect(gPreview, &client)) {
                answer("size: none");
                break;
            }
            snprintf(line, sizeof line, "size: %ldx%ld", client.right - client.left,
                     client.bottom - client.top);
            answer(line);
            break;
        case Resize:
            SetWindowPos(gPreview, NULL, 0, 0, GrownWidth, GrownHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            snprintf(line, sizeof line, "resized: %dx%d", GrownWidth, GrownHeight);
            answer(line);
            break;
        case Children:
            snprintf(line, sizeof line, "children: %d", countChildren());
            answer(line);
            break;
        case Click:
            answer(clickAtCentre() ? "clicked" : "click refused");
            break;
        case Clicks:
            snprintf(line, sizeof line, "clicks: %d", gClicks);
            answer(line);
            break;
        case PreviewWindow:
            describePreviewWindow(preview);
            break;
        case ClosePreview:
            postToPreviewWindow(preview, WM_CLOSE, "close sent");
            break;
        case QuitPreview:
            postToPreviewWindow(preview, WM_QUIT, "quit posted");
            break;
        case Quit:
            answer("bye");
            PostQuitMessage(0);
            break;
    }
}

static LRESULT CALLBACK topLevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HOST_COMMAND:
            runCommand((enum Command)wParam);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

static enum Command parseCommand(const char* line) {
    static const struct {
        const char* text;
        enum Command command;
    } Commands[] = {{"disable", Disable},
                    {"destroy", Destroy},
                    {"hide", Hide},
                    {"show", Show},
                    {"property", Property},
                    {"wndproc", WndProc},
                    {"size", Size},
                    {"resize", Resize},
                    {"children", Children},
                    {"click", Click},
                    {"clicks", Clicks},
                    {"preview", PreviewWindow},
                    {"close-preview", ClosePreview},
                    {"quit-preview", QuitPreview},
                    {"quit", Quit}};
    for (size_t i = 0; i < sizeof Commands / sizeof Commands[0]; ++i) {
        if (strcmp(line, Commands[i].text) == 0) return Commands[i].command;
    }
    return 0;
}

static DWORD WINAPI readCommands(LPVOID unused) {
    (void)unused;
    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = '\0';
        const enum Command command = parseCommand(line);
        if (command == 0) {
            answer("unknown command");
            continue;
        }
        PostMessageW(gTopLevel, WM_HOST_COMMAND, (WPARAM)command, 0);
        if (command == Quit) return 0;
    }
    PostMessageW(gTopLevel, WM_HOST_COMMAND, (WPARAM)Quit, 0);
    return 0;
}

static ATOM registerClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass);
}

int main(void) {
    if (!registerClass(L"VeltarionTestHost", topLevelProc) ||
        !registerClass(L"VeltarionTestPreview", previewProc)) {
        fputs("test host: cannot register window classes\n", stderr);
        return 1;
    }
    gTopLevel = CreateWindowExW(0, L"VeltarionTestHost", L"Veltarion Test Host",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 320, 240, NULL, NULL,
                                GetModuleHandleW(NULL), NULL);
    // No border, so the window's size is its client size.
    gPreview = gTopLevel ? CreateWindowExW(0, L"VeltarionTestPreview", L"", WS_CHILD | WS_VISIBLE,
                                           16, 16, PreviewWidth, PreviewHeight, gTopLevel, NULL,
                                           GetModuleHandleW(NULL), NULL)
                         : NULL;
    if (!gPreview) {
        fputs("test host: cannot create the windows\n", stderr);
        return 1;
    }
    printf("%llu\n", (unsigned long long)(ULONG_PTR)gPreview);
    fflush(stdout);

    HANDLE reader = CreateThread(NULL, 0, readCommands, NULL, 0, NULL);
    if (!reader) {
        fputs("test host: cannot start the command reader\n", stderr);
        return 1;
    }

    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

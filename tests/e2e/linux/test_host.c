/* A stand-in for a screensaver settings dialog on X11: a top-level window "Veltarion Test
 * Host" with a 152 x 112 child that plays the preview area. Prints the child's window id in
 * decimal, then serves one command per line on standard input, answering each with one line:
 *
 *   size            "<width> <height>" of the child, or "gone"
 *   has-property    "yes" when the child carries the property GLFW, else "no"
 *   children        how many windows the child contains, or "gone"
 *   resize W H      resizes the child; "resized"
 *   destroy         destroys the child (and whatever was embedded in it); "destroyed"
 *   input-only      makes an InputOnly child of the top-level (nothing can be drawn into
 *                   it); its window id in decimal
 *   unmap           unmaps the top-level, so the child is no longer viewable; "unmapped"
 *   map             maps the top-level again; "mapped"
 *   quit            ends the program (also at end of input)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

enum { PreviewWidth = 152, PreviewHeight = 112 };

static int ignoreXError(Display* display, XErrorEvent* event) {
    (void)display;
    (void)event;
    return 0;
}

static void answer(const char* line) {
    fputs(line, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

static void printSize(Display* display, Window preview) {
    XWindowAttributes attributes;
    char line[64];
    if (!XGetWindowAttributes(display, preview, &attributes)) {
        answer("gone");
        return;
    }
    snprintf(line, sizeof line, "%d %d", attributes.width, attributes.height);
    answer(line);
}

static void printHasProperty(Display* display, Window preview) {
    Atom property = XInternAtom(display, "GLFW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = NULL;
    int status = XGetWindowProperty(display, preview, property, 0, 1, False, AnyPropertyType, &type,
                                    &format, &count, &remaining, &data);
    if (data != NULL) {
        XFree(data);
    }
    answer(status == Success && type != None ? "yes" : "no");
}

static void printChildren(Display* display, Window preview) {
    Window root = 0;
    Window parent = 0;
    Window* children = NULL;
    unsigned int count = 0;
    char line[32];
    if (!XQueryTree(display, preview, &root, &parent, &children, &count)) {
        answer("gone");
        return;
    }
    if (children != NULL) {
        XFree(children);
    }
    snprintf(line, sizeof line, "%u", count);
    answer(line);
}

static void makeInputOnlyWindow(Display* display, Window topLevel) {
    char line[32];
    XSetWindowAttributes attributes;
    Window window = XCreateWindow(display, topLevel, 0, 0, PreviewWidth, PreviewHeight, 0, 0,
                                  InputOnly, CopyFromParent, 0, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    snprintf(line, sizeof line, "%lu", (unsigned long)window);
    answer(line);
}

/* Returns 0 when the program should end. */
static int runCommand(Display* display, Window topLevel, Window preview, const char* command) {
    unsigned int width = 0;
    unsigned int height = 0;
    if (strcmp(command, "quit") == 0) {
        return 0;
    }
    if (strcmp(command, "size") == 0) {
        printSize(display, preview);
    } else if (strcmp(command, "has-property") == 0) {
        printHasProperty(display, preview);
    } else if (strcmp(command, "children") == 0) {
        printChildren(display, preview);
    } else if (sscanf(command, "resize %u %u", &width, &height) == 2 && width > 0 && height > 0) {
        XResizeWindow(display, preview, width, height);
        XSync(display, False);
        answer("resized");
    } else if (strcmp(command, "input-only") == 0) {
        makeInputOnlyWindow(display, topLevel);
    } else if (strcmp(command, "unmap") == 0) {
        XUnmapWindow(display, topLevel);
        XSync(display, False);
        answer("unmapped");
    } else if (strcmp(command, "map") == 0) {
        XMapWindow(display, topLevel);
        XSync(display, False);
        answer("mapped");
    } else if (strcmp(command, "destroy") == 0) {
        XDestroyWindow(display, preview);
        XSync(display, False);
        answer("destroyed");
    } else {
        answer("unknown");
    }
    return 1;
}

static void drainEvents(Display* display) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fputs("veltarion-test-host: cannot open the display\n", stderr);
        return 1;
    }
    /* The embedded program may destroy its window in ours at any time; never die of it. */
    XSetErrorHandler(ignoreXError);

    int screen = DefaultScreen(display);
    Window topLevel = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 160, 0,
                                          BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, topLevel, "Veltarion Test Host");
    /* Magenta, a colour no frame of the screensaver has, so a test can tell drawn from not. */
    const unsigned long PreviewBackground = 0xFF00FFul;
    Window preview = XCreateSimpleWindow(display, topLevel, 24, 24, PreviewWidth, PreviewHeight, 0,
                                         BlackPixel(display, screen), PreviewBackground);
    XMapWindow(display, preview);
    XMapWindow(display, topLevel);
    XSync(display, False);

    printf("%lu\n", (unsigned long)preview);
    fflush(stdout);

    char line[256];
    size_t used = 0;
    int running = 1;
    while (running) {
        drainEvents(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(STDIN_FILENO, &readable);
        FD_SET(ConnectionNumber(display), &readable);
        int highest =
            ConnectionNumber(display) > STDIN_FILENO ? ConnectionNumber(display) : STDIN_FILENO;
        if (select(highest + 1, &readable, NULL, NULL, NULL) < 0) {
            continue;
        }
        if (!FD_ISSET(STDIN_FILENO, &readable)) {
            continue;
        }
        ssize_t got = read(STDIN_FILENO, line + used, sizeof line - 1 - used);
        if (got <= 0) {
            break; /* end of input: the test is gone */
        }
        used += (size_t)got;
        line[used] = '\0';
        char* end;
        while (running && (end = strchr(line, '\n')) != NULL) {
            *end = '\0';
            if (end > line && end[-1] == '\r') {
                end[-1] = '\0';
            }
            running = runCommand(display, topLevel, preview, line);
            size_t consumed = (size_t)(end + 1 - line);
            memmove(line, end + 1, used - consumed + 1);
            used -= consumed;
        }
        if (used == sizeof line - 1) {
            used = 0; /* an overlong line is dropped */
        }
    }
    XCloseDisplay(display);
    return 0;
}

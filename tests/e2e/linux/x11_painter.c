/* Draws into an X window without pause: a stand-in for a program that shows frames all the
 * time, for testing the frame counter. Prints the window's id once it is mapped, then fills
 * the window with alternating colours until killed.
 * Usage: veltarion-x11-painter */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 64, 64, 0,
                                        BlackPixel(display, screen), BlackPixel(display, screen));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    printf("%lu\n", (unsigned long)window);
    fflush(stdout);

    GC gc = XCreateGC(display, window, 0, NULL);
    const unsigned long colours[2] = {BlackPixel(display, screen), WhitePixel(display, screen)};
    for (unsigned frame = 0;; ++frame) {
        XSetForeground(display, gc, colours[frame % 2]);
        XFillRectangle(display, window, gc, 0, 0, 64, 64);
        XSync(display, False); /* one frame at a time, as a swap would */
    }
}

/* Counts the frames shown in X windows over a span of time, as the X server sees them: each
 * time a window's damaged area goes from empty to non-empty counts as one frame, and the
 * damage is cleared at once so the next frame counts again. Works the same whichever
 * process or library draws (a native program or one under Wine).
 * Usage: veltarion-x11-frames SECONDS WINDOW_ID...
 * Prints one line "WINDOW_ID COUNT" per window, in the order given. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_seconds(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

/* For a damage notice: empties that window's damage, so that its next frame is reported, and
 * gives the window's index. -1 for any other event. */
static int answer_notice(Display* display, const XEvent* event, int damage_event,
                         const Damage* damages, int count) {
    if (event->type != damage_event + XDamageNotify) return -1;
    const XDamageNotifyEvent* notify = (const XDamageNotifyEvent*)event;
    for (int i = 0; i < count; ++i) {
        if (notify->damage != damages[i]) continue;
        XDamageSubtract(display, damages[i], None, None);
        return i;
    }
    return -1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s SECONDS WINDOW_ID...\n", argv[0]);
        return 2;
    }
    const double seconds = atof(argv[1]);
    const int count = argc - 2;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    Window* windows = calloc((size_t)count, sizeof *windows);
    Damage* damages = calloc((size_t)count, sizeof *damages);
    long* frames = calloc((size_t)count, sizeof *frames);
    if (!windows || !damages || !frames) return 1;
    for (int i = 0; i < count; ++i) {
        windows[i] = (Window)strtoul(argv[i + 2], NULL, 0);
        damages[i] = XDamageCreate(display, windows[i], XDamageReportNonEmpty);
    }
    /* A new Damage object reports the whole of a viewable window at once: no frame. Every
     * notice is answered by emptying that damage, the ones before the count starts too: a
     * damage left non-empty reports nothing more, and its window would count no frame. */
    for (int i = 0; i < count; ++i) XDamageSubtract(display, damages[i], None, None);
    XSync(display, False);
    while (XPending(display)) {
        XEvent initial;
        XNextEvent(display, &initial);
        answer_notice(display, &initial, damage_event, damages, count);
    }

    const double end = now_seconds() + seconds;
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    for (double left = seconds; left > 0; left = end - now_seconds()) {
        if (!XPending(display)) {
            poll(&connection, 1, (int)(left * 1000) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const int shown = answer_notice(display, &event, damage_event, damages, count);
        if (shown >= 0) ++frames[shown];
    }
    for (int i = 0; i < count; ++i) printf("%lu %ld\n", (unsigned long)windows[i], frames[i]);
    XCloseDisplay(display);
    return 0;
}

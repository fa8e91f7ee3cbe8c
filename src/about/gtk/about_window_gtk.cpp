// The About window as a GTK 3 window: same size, texts, colours, fonts, logo and button as
// the Win32 one, placed by the same rule.
#include <gtk/gtk.h>

#include <string>

#include "about/about_layout.h"
#include "about/about_texts.h"
#include "about/about_window.h"
#include "about/gtk/about_parts.h"
#include "platform/x11/x11_errors.h"
#include "platform/platform.h"

namespace veltarion {
namespace {

using namespace about;

void placeAt(GtkWidget* fixed, GtkWidget* child, const Place& place) {
    gtk_widget_set_size_request(child, place.width, place.height);
    gtk_fixed_put(GTK_FIXED(fixed), child, place.x, place.y);
}

void openWebsite(GtkButton*, gpointer window) {
    platform::openWebAddress(WebAddress, window);
}

void limitToMoveAndClose(GtkWidget* window, gpointer) {
    // A title bar with a close box and no minimise or maximise box, as WS_SYSMENU gives.
    gdk_window_set_functions(gtk_widget_get_window(window),
                             static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
}

// Where the window goes: centred on the primary monitor by the shared rule.
void placeOnScreen(GtkWindow* window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return;
    GdkRectangle screen;
    gdk_monitor_get_geometry(monitor, &screen);
    const ScreenPoint corner = centredWindowPosition(screen.width, screen.height);
    gtk_window_move(window, screen.x + corner.x, screen.y + corner.y);
}

}  // namespace

AboutWindow::AboutWindow(void* /*instance*/, int /*showCommand*/) {
    if (!gtk_init_check(nullptr, nullptr)) {
        platform::showMessageBox("Window Creation Failed!", "Error!",
                                 platform::MessageIcon::Warning);
        return;
    }
    // GDK's own handlers end the process with code 1 when the X server goes away.
    platform::x11::keepXErrorsNonFatal();
    // The X11 counterpart of the window class name (WM_CLASS); set after initialisation,
    // which would replace it with the program's name.
    gdk_set_program_class(WindowClassName);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), WindowCaption);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk::setBackgroundColour(window, BackgroundColour);
    g_signal_connect(window, "realize", G_CALLBACK(limitToMoveAndClose), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    // The client area is the full 400 x 300; the window manager's frame, if any, adds to it.
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, WindowWidth, WindowHeight);
    gtk_container_add(GTK_CONTAINER(window), fixed);

    if (GtkWidget* logo = gtk::newLogoImage(IDB_LOGO))
        gtk_fixed_put(GTK_FIXED(fixed), logo, LogoPlace.x, LogoPlace.y);

    const std::string notice = noticeText(TextEncoding::Utf8);
    placeAt(fixed, gtk::newStaticText(notice.c_str(), TextFont, NoticeColour), NoticePlace);
    placeAt(fixed, gtk::newStaticText(TitleText, TitleFont, TitleColour), TitlePlace);

    GtkWidget* button = gtk::newPushButton(ButtonText, TextFont);
    g_signal_connect(button, "clicked", G_CALLBACK(openWebsite), window);
    placeAt(fixed, button, ButtonPlace);

    placeOnScreen(GTK_WINDOW(window));
    gtk_widget_show_all(window);
    gtk_main();
}

}  // namespace veltarion

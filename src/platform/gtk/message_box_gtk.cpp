// Message boxes on Linux: a GTK dialog when a display is there, and always a line on
// standard error, so a box shown to nobody (no display, a test run) still leaves a trace.
#include <cstdlib>
#include <string>

#include <gtk/gtk.h>

#include "platform/gtk/message_box_gtk.h"
#include "platform/x11/x11_errors.h"
#include "platform/platform_detail.h"
#include "platform/standard_error.h"

namespace veltarion::platform::gtk {
namespace {

bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        return false;
    }
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        return false;
    }
    // GDK installs X error handlers that end the process (with code 1 on a lost server, by
    // abort() on a protocol error about a window that is gone); ours must stay in place.
    x11::keepXErrorsNonFatal();
    return true;
}

void runDialog(const char* text, const char* caption, MessageIcon icon) {
    const GtkMessageType type =
        icon == MessageIcon::Warning ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
    // The text goes through "%s" so that a '%' in a library's error text is not a format.
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(dialog), caption);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // Let the unmap reach the server before the caller goes on (or exits).
    while (gtk_events_pending() != FALSE) {
        gtk_main_iteration();
    }
}

}  // namespace

void writeMessageLine(const char* text, const char* caption, MessageIcon /*icon*/) {
    sayOnStandardError(std::string(caption != nullptr ? caption : "") + ": " +
                       (text != nullptr ? text : ""));
}

}  // namespace veltarion::platform::gtk

namespace veltarion::platform::detail {

void systemMessageBox(const char* text, const char* caption, MessageIcon icon) {
    const char* safeText = text != nullptr ? text : "";
    const char* safeCaption = caption != nullptr ? caption : "";
    gtk::writeMessageLine(safeText, safeCaption, icon);
    if (gtk::displayAvailable()) {
        gtk::runDialog(safeText, safeCaption, icon);
    }
}

}  // namespace veltarion::platform::detail

// GTK widgets that make up the About window, styled like their Win32 counterparts.
#pragma once

#include <gtk/gtk.h>

#include "about/about_texts.h"

namespace veltarion::about::gtk {

// A left- and top-aligned label in the font and colour given, like a Win32 static control.
GtkWidget* newStaticText(const char* text, const FontSpec& font, Rgb colour);

// The logo bitmap as an image at its own size; nullptr when the bitmap is missing.
GtkWidget* newLogoImage(int bitmapId);

// A push button with its label in the font given; colours stay the theme's.
GtkWidget* newPushButton(const char* text, const FontSpec& font);

// Paints the window's whole client area in `colour`.
void setBackgroundColour(GtkWidget* window, Rgb colour);

}  // namespace veltarion::about::gtk

/*
 * Builds the styled GTK widgets from which the About window is assembled. Fonts and text colours
 * travel as Pango attribute lists attached to labels, while the button's padding and the window's
 * background go through CSS providers. The functions share no state: each one drops its own
 * reference to the helper objects it makes once a widget holds them, and the widget builders
 * return the new widget for the caller to place in a container.
 */
#include "about/gtk/about_parts.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "about/about_logo.h"
#include "platform/platform.h"

namespace veltarion::about::gtk {
namespace {

// Pango sizes fonts by the em, GDI by the cell; convert so the glyphs match Arial under GDI.
PangoAttrList* fontAttributes(const FontSpec& font) {
    PangoAttrList* attributes = pango_attr_list_new();
    // Liberation Sans has Arial's metrics; fontconfig also maps "Arial" to it.
    const std::string families = std::string(font.face) + ", Liberation Sans, sans-serif";
    pango_attr_list_insert(attributes, pango_attr_family_new(families.c_str()));
    // A 16-pixel cell gives 16 * 2048 / 2288 = 14.32 em pixels, which becomes 14665 Pango units
    // after scaling by 1024 and truncation. The absolute size keeps the result in device pixels,
    // independent of the screen's DPI setting.
    const double emPixels = arialEmPixelsForCellHeight(font.height);
    pango_attr_list_insert(attributes,
                           pango_attr_size_new_absolute(static_cast<int>(emPixels * PANGO_SCALE)));
    pango_attr_list_insert(attributes,
                           pango_attr_weight_new(static_cast<PangoWeight>(font.weight)));
    if (font.underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    // The caller owns this list and must unref it after handing it to a label.
    return attributes;
}

// Applies `css` to this one widget only.
void addStyle(GtkWidget* widget, const std::string& css) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context holds its own reference, so the provider lives on with the widget.
    g_object_unref(provider);
}

// Widens 8 bits to 16 so that both ends of the range are exact: 0 stays 0, 255 becomes 65535 and
// 177 becomes 45489.
guint16 toPangoChannel(std::uint8_t channel) {
    return static_cast<guint16>(channel * 257);
}

}  // namespace

GtkWidget* newStaticText(const char* text, const FontSpec& font, Rgb colour) {
    GtkWidget* label = gtk_label_new(text);
    PangoAttrList* attributes = fontAttributes(font);
    pango_attr_list_insert(attributes, pango_attr_foreground_new(toPangoChannel(colour.red),
                                                                 toPangoChannel(colour.green),
                                                                 toPangoChannel(colour.blue)));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
    // Labels centre their text by default; zero alignment moves it to the top left corner of the
    // place the label is given.
    gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0F);
    return label;
}

// Also gives nullptr when the bitmap's size and bytes disagree or the pixbuf cannot be allocated,
// so callers must test the result before placing it.
GtkWidget* newLogoImage(int bitmapId) {
    const std::optional<platform::BitmapPixels> bitmap = platform::loadBitmapPixels(bitmapId);
    if (!bitmap) return nullptr;
    const std::vector<std::uint8_t> rgb = topDownRgb(*bitmap);
    if (rgb.empty()) return nullptr;

    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, bitmap->width, bitmap->height);
    if (pixbuf == nullptr) return nullptr;
    // The pixbuf pads its rows; copy row by row.
    const auto rowBytes = static_cast<std::size_t>(bitmap->width) * 3;
    // A 110-pixel row has 330 bytes of colour, but the stride may be larger; one copy of the whole
    // array would then slant the picture.
    const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (std::size_t row = 0; row < static_cast<std::size_t>(bitmap->height); ++row)
        std::memcpy(pixels + row * stride, rgb.data() + row * rowBytes, rowBytes);

    GtkWidget* image = gtk_image_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
    return image;
}

GtkWidget* newPushButton(const char* text, const FontSpec& font) {
    GtkWidget* button = gtk_button_new_with_label(text);
    // In GTK 3 a button made with a label has that label as its only child, which makes the cast
    // below valid.
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
    PangoAttrList* attributes = fontAttributes(font);
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
    // The theme's padding and minimum height would make the button outgrow its place;
    // its colours and borders stay the theme's.
    addStyle(button, "button { padding: 0 4px; min-height: 0; min-width: 0; }");
    return button;
}

void setBackgroundColour(GtkWidget* window, Rgb colour) {
    // The numbers are written in decimal, as in "rgb(177, 232, 179)". Clearing the background
    // image matters because a theme's image would be drawn over the colour.
    const std::string css = "window { background-color: rgb(" + std::to_string(colour.red) + ", " +
                            std::to_string(colour.green) + ", " + std::to_string(colour.blue) +
                            "); background-image: none; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

}  // namespace veltarion::about::gtk

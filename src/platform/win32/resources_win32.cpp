// Resources of the Windows build: the overlay first, then the executable's own resources.
#include <windows.h>

#include <cctype>
#include <string>

#include "platform/bmp_reader.h"
#include "platform/platform.h"

namespace veltarion::platform {
namespace {

constexpr int LargestResourceId = 0xFFFF;

// The standard types by the names the rest of the program (and the Linux table) uses;
// any other name is a custom type such as "TEXTFILE".
LPCSTR win32ResourceType(const std::string& upperName) {
    if (upperName == "BITMAP") return MAKEINTRESOURCEA(2);     // RT_BITMAP
    if (upperName == "ICON") return MAKEINTRESOURCEA(14);      // RT_GROUP_ICON
    if (upperName == "MANIFEST") return MAKEINTRESOURCEA(24);  // RT_MANIFEST
    return upperName.c_str();
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Pixels of a bitmap resource through GDI: LoadBitmapA gives a device-dependent bitmap, and
// GetDIBits reads it back as 32-bit B, G, R, x rows in bottom-up order. GetDIBits must not be
// given a bitmap that is selected into a device context, so the bitmap is selected nowhere:
// the desktop's device context only supplies the colour format.
std::optional<BitmapPixels> readBitmapThroughGdi(HBITMAP bitmap) {
    HWND desktop = GetDesktopWindow();
    HDC desktopDc = GetDC(desktop);

    // Room for a full colour table behind the header: a driver may write colour masks
    // there, which a single colour entry could not hold.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);

    std::optional<BitmapPixels> result;
    if (GetDIBits(desktopDc, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS) != 0 &&
        info.header.biWidth > 0 && info.header.biHeight != 0) {
        const int width = info.header.biWidth;
        const int height = info.header.biHeight < 0 ? -info.header.biHeight : info.header.biHeight;
        info.header.biBitCount = 32;
        info.header.biCompression = BI_RGB;
        info.header.biHeight = height;  // positive: rows bottom-up
        const std::size_t rowsSize = static_cast<std::size_t>(width) * height * 4;
        info.header.biSizeImage = static_cast<DWORD>(rowsSize);

        BitmapPixels pixels;
        pixels.width = width;
        pixels.height = height;
        pixels.bgra.resize(rowsSize);
        if (GetDIBits(desktopDc, bitmap, 0, static_cast<UINT>(height), pixels.bgra.data(),
                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height) {
            result = std::move(pixels);
        }
    }

    ReleaseDC(desktop, desktopDc);
    return result;
}

}  // namespace

std::optional<ResourceBytes> findResource(std::string_view type, int id) {
    if (const std::string* overlay = ResourceOverlay::find(type, id)) {
        return ResourceBytes{reinterpret_cast<const unsigned char*>(overlay->data()),
                             overlay->size()};
    }
    if (id < 1 || id > LargestResourceId) return std::nullopt;
    const std::string upperName = upperCase(type);
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), win32ResourceType(upperName));
    if (info == nullptr) return std::nullopt;
    HGLOBAL handle = LoadResource(module, info);
    if (handle == nullptr) return std::nullopt;
    const void* data = LockResource(handle);
    if (data == nullptr) return std::nullopt;
    return ResourceBytes{static_cast<const unsigned char*>(data), SizeofResource(module, info)};
}

std::optional<BitmapPixels> loadBitmapPixels(int id) {
    if (const std::string* overlay = ResourceOverlay::find("BITMAP", id)) {
        return decodeBmp(reinterpret_cast<const unsigned char*>(overlay->data()), overlay->size());
    }
    if (id < 1 || id > LargestResourceId) return std::nullopt;
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    if (bitmap == nullptr) return std::nullopt;
    auto pixels = readBitmapThroughGdi(bitmap);
    DeleteObject(bitmap);
    return pixels;
}

}  // namespace veltarion::platform

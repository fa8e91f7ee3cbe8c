"""One output of a running KWin as a PNG, through KWin's org.kde.KWin.ScreenShot2 D-Bus
interface (KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1), on the session bus of
DBUS_SESSION_BUS_ADDRESS.

Usage: kwin_screenshot.py OUTPUT_NAME FILE.png
KWin writes the raw pixels into a pipe it is handed; ImageMagick makes the PNG."""

import os
import subprocess
import sys
import threading

from gi.repository import Gio, GLib

# QImage formats KWin hands out, as ImageMagick reads their bytes on a little-endian machine.
QIMAGE_BYTES = {4: "bgra", 5: "bgra", 6: "bgra"}  # RGB32, ARGB32, ARGB32_Premultiplied


def read_all(fd, chunks):
    with os.fdopen(fd, "rb") as pipe:
        while True:
            chunk = pipe.read(65536)
            if not chunk:
                break
            chunks.append(chunk)


def main(output, target):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    read_end, write_end = os.pipe()
    chunks = []
    reader = threading.Thread(target=read_all, args=(read_end, chunks), daemon=True)
    reader.start()
    fds = Gio.UnixFDList.new()
    index = fds.append(write_end)
    os.close(write_end)
    options = {"native-resolution": GLib.Variant("b", True),
               "include-cursor": GLib.Variant("b", False)}
    result, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureScreen", GLib.Variant("(sa{sv}h)", (output, options, index)),
        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 30000, fds, None)
    del fds
    reader.join(30)
    info = result.unpack()[0]
    width, height = info["width"], info["height"]
    stride, image_format = info.get("stride", width * 4), info.get("format", 5)
    data = b"".join(chunks)
    rows = b"".join(data[row * stride: row * stride + width * 4] for row in range(height))
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8",
                    f"{QIMAGE_BYTES[image_format]}:-", "-alpha", "off", target],
                   input=rows, check=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

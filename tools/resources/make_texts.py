"""The rectangle mesh's OBJ and MTL texts, byte for byte: CR LF after every line, tabs in
the MTL as written. The OBJ text is exactly 551 bytes; its two exporter comment lines are
sized to make it so."""

OBJ_SIZE = 551

OBJ_LINES = [
    "# Veltarion Wavefront OBJ Exporter v1.0 - screen rectangle",
    "# File Created: 13.12.2026 20:40:00",
    "",
    "mtllib rectangle_object.mtl",
    "",
    "#",
    "# object Plane001",
    "#",
    "",
    "v  -1.0000 1.0000 0.0000",
    "v  -1.0000 -1.0000 -0.0000",
    "v  1.0000 1.0000 0.0000",
    "v  1.0000 -1.0000 -0.0000",
    "# 4 vertices",
    "",
    "vn 0.0000 -0.0000 1.0000",
    "# 1 vertex normals",
    "",
    "vt 0.0000 1.0000 0.0000",
    "vt 0.0000 0.0000 0.0000",
    "vt 1.0000 1.0000 0.0000",
    "vt 1.0000 0.0000 0.0000",
    "# 4 texture coords",
    "",
    "o Plane001",
    "g Plane001",
    "usemtl wire_198225087",
    "f 1/1/1 2/2/1 3/3/1 ",
    "f 4/4/1 3/3/1 2/2/1 ",
    "# 2 faces",
]

MTL_LINES = [
    "# Veltarion Wavefront OBJ Exporter v1.0 - screen rectangle",
    "# File Created: 13.12.2026 20:40:00",
    "",
    "newmtl wire_198225087",
    "\tNs 32",
    "\td 1",
    "\tTr 0",
    "\tTf 1 1 1",
    "\tillum 2",
    "\tKa 0.7765 0.8824 0.3412",
    "\tKd 0.7765 0.8824 0.3412",
    "\tKs 0.3500 0.3500 0.3500",
]


def crlf_text(lines: list) -> bytes:
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def obj_text() -> bytes:
    text = crlf_text(OBJ_LINES)
    assert len(text) == OBJ_SIZE, f"OBJ text is {len(text)} bytes, not {OBJ_SIZE}"
    return text


def mtl_text() -> bytes:
    return crlf_text(MTL_LINES)

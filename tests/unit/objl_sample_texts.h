// The sky rectangle's OBJ and MTL texts as the screensaver carries them (CR LF line ends,
// tabs in the MTL text), for tests that feed texts directly.
#pragma once

#include <string>

namespace objl_test {

inline const std::string RectangleObj =
    "# Exported by a modelling tool\r\n"
    "# File Created: 01.01.2020 12:00:00\r\n"
    "\r\n"
    "mtllib rectangle_object.mtl\r\n"
    "\r\n"
    "#\r\n"
    "# object Plane001\r\n"
    "#\r\n"
    "\r\n"
    "v  -1.0000 1.0000 0.0000\r\n"
    "v  -1.0000 -1.0000 -0.0000\r\n"
    "v  1.0000 1.0000 0.0000\r\n"
    "v  1.0000 -1.0000 -0.0000\r\n"
    "# 4 vertices\r\n"
    "\r\n"
    "vn 0.0000 -0.0000 1.0000\r\n"
    "# 1 vertex normals\r\n"
    "\r\n"
    "vt 0.0000 1.0000 0.0000\r\n"
    "vt 0.0000 0.0000 0.0000\r\n"
    "vt 1.0000 1.0000 0.0000\r\n"
    "vt 1.0000 0.0000 0.0000\r\n"
    "# 4 texture coords\r\n"
    "\r\n"
    "o Plane001\r\n"
    "g Plane001\r\n"
    "usemtl wire_198225087\r\n"
    "f 1/1/1 2/2/1 3/3/1 \r\n"
    "f 4/4/1 3/3/1 2/2/1 \r\n"
    "# 2 faces\r\n";

inline const std::string RectangleMtl =
    "# Exported by a modelling tool\r\n"
    "# File Created: 01.01.2020 12:00:00\r\n"
    "\r\n"
    "newmtl wire_198225087\r\n"
    "\tNs 32\r\n"
    "\td 1\r\n"
    "\tTr 0\r\n"
    "\tTf 1 1 1\r\n"
    "\tillum 2\r\n"
    "\tKa 0.7765 0.8824 0.3412\r\n"
    "\tKd 0.7765 0.8824 0.3412\r\n"
    "\tKs 0.3500 0.3500 0.3500\r\n";

}  // namespace objl_test

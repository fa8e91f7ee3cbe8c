// The two ways text resources (type "TEXTFILE") are read.
#pragma once

#include <string>

namespace veltarion {

// Bytes a marker-ended text may hold before its end marker '~'.
constexpr int TextResourceCapacity = 16384;

// Copies the text of resource `id` (only its low 16 bits count) up to, not including, the
// first '~', then writes four zero bytes after the last copied byte. `buffer` must have
// room for capacity + 4 bytes. Never reads past the resource's end and never copies more
// than `capacity` bytes, so a text without the marker, or longer than the capacity, is cut
// there. A missing resource, or a negative capacity, leaves an empty string (four zeros).
void readTextResource(int id, char* buffer, int capacity);

// The complete bytes of resource `id` (low 16 bits), exactly the resource's size: no marker,
// no terminator, zero bytes and '~' included. A missing resource gives an empty string.
std::string wholeTextResource(int id);

}  // namespace veltarion

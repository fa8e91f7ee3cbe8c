// The window's back buffer as an 8-bit RGB PNG, top row first.
#pragma once

#include <string>

namespace veltarion::tools {

// Reads width x height pixels of the current read buffer (call before the swap) and writes
// them; false when the file cannot be written.
bool writeBackBufferPng(const std::string& path, int width, int height);

}  // namespace veltarion::tools

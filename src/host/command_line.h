// Rebuilds the Windows-style command-line text from a C argument vector.
#pragma once

#include <string>

namespace veltarion {

// The text after the program's name, arguments joined by single spaces as the Windows
// shell passes them; an argument that is empty or holds white space is put in quotes.
std::string joinCommandLine(int argc, const char* const* argv);

}  // namespace veltarion

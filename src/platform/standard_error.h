// The one way a program of ours says a line on standard error: "<program>: <text>" and a
// newline, written at once and flushed, so that lines of other threads, and of the programs
// that share the descriptor (a daemon's log, the hand-overs), never cut into it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace veltarion::platform {

// "Veltarion: <text>".
void sayOnStandardError(std::string_view text);
// "<program>: <text>", for the programs installed beside it ("veltarion-idle").
void sayOnStandardErrorAs(std::string_view program, std::string_view text);

// "Veltarion: <text>" and the newline into `line`, cut to fit; the length written. Copies
// bytes only (no allocation, no lock): a thread that ends the process while another may hold
// standard error's lock formats its line here and hands it to write(2) itself.
std::size_t formatStandardErrorLine(std::span<char> line, std::string_view text);

}  // namespace veltarion::platform

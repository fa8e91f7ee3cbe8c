// The standard-error half of the Linux message box, on its own: a hosted copy runs under a
// screen locker, where a dialog would sit unseen behind the locker's window and block.
#pragma once

#include "platform/platform.h"

namespace veltarion::platform::gtk {

// "Veltarion: <caption>: <text>" on standard error.
void writeMessageLine(const char* text, const char* caption, MessageIcon icon);

}  // namespace veltarion::platform::gtk

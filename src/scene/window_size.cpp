#include "scene/window_size.h"

namespace veltarion {

WindowSize gWindowSize;

}  // namespace veltarion

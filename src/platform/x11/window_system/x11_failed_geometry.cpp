// XGetGeometry for the whole process, with a size of 0 × 0 when it fails.
//
// Xlib leaves the outputs as they were when the drawable is gone, and Mesa's software
// loader (drisw, llvmpipe on a machine without a GPU) asks for the size of our window at the
// start of every frame without looking at the status. A host that destroys the window it
// lent us (a preview dialog closing) then has the next frame's buffers sized from stack
// garbage, and the rasterizer threads fault while the main thread is in glXSwapBuffers. The
// executable exports this definition (src/main/CMakeLists.txt), so every library's call
// comes here first.
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using GeometryQuery = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*,
                                 unsigned int*, unsigned int*, unsigned int*);

GeometryQuery libraryGeometryQuery() {
    static const auto query = reinterpret_cast<GeometryQuery>(dlsym(RTLD_NEXT, "XGetGeometry"));
    return query;
}

}  // namespace

extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned int* width, unsigned int* height, unsigned int* borderWidth,
                               unsigned int* depth) {
    const GeometryQuery query = libraryGeometryQuery();
    const Status status =
        query != nullptr ? query(display, drawable, root, x, y, width, height, borderWidth, depth)
                         : 0;
    if (status == 0) {
        *root = None;
        *x = 0;
        *y = 0;
        *width = 0;
        *height = 0;
        *borderWidth = 0;
        *depth = 0;
    }
    return status;
}

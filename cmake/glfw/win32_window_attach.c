// glfwAttachWin32Window: a GLFW window over a native window that someone else created, such
// as the preview area of the screensaver settings. Compiled inside GLFW's library so that it
// can use GLFW's window record, hints, context creation and window procedure.
#include "internal.h"

#include "glfw_attach.h"

// Adopts the native window's own state instead of the window hints: the window is already
// there and attaching must not change it.
static void readNativeAttributes(_GLFWwindow* window) {
    const HWND handle = window->win32.handle;
    const DWORD style = (DWORD)GetWindowLongW(handle, GWL_STYLE);
    const DWORD exStyle = (DWORD)GetWindowLongW(handle, GWL_EXSTYLE);

    window->resizable = (style & WS_THICKFRAME) ? GLFW_TRUE : GLFW_FALSE;
    window->decorated = (style & (WS_BORDER | WS_THICKFRAME)) ? GLFW_TRUE : GLFW_FALSE;
    window->floating = (exStyle & WS_EX_TOPMOST) ? GLFW_TRUE : GLFW_FALSE;
    window->win32.maximized = IsZoomed(handle) ? GLFW_TRUE : GLFW_FALSE;
    window->win32.iconified = IsIconic(handle) ? GLFW_TRUE : GLFW_FALSE;
}

// Routes the window's messages through GLFW's window procedure. Windows (and Wine) refuse
// this for a window of another process; the window then still draws but delivers no events,
// and previousWindowProc stays NULL so that detaching leaves the procedure alone.
static void replaceWindowProc(_GLFWwindow* window) {
    LONG_PTR previous;

    SetLastError(ERROR_SUCCESS);
    previous =
        SetWindowLongPtrW(window->win32.handle, GWLP_WNDPROC, (LONG_PTR)_glfwWindowProcWin32);
    if (previous == 0 && GetLastError() != ERROR_SUCCESS) return;

    window->win32.previousWindowProc = (WNDPROC)previous;
}

static GLFWbool createContext(_GLFWwindow* window, const _GLFWctxconfig* ctxconfig,
                              const _GLFWfbconfig* fbconfig) {
    if (ctxconfig->source == GLFW_NATIVE_CONTEXT_API) {
        if (!_glfwInitWGL()) return GLFW_FALSE;
        if (!_glfwCreateContextWGL(window, ctxconfig, fbconfig)) return GLFW_FALSE;
    } else if (ctxconfig->source == GLFW_EGL_CONTEXT_API) {
        if (!_glfwInitEGL()) return GLFW_FALSE;
        if (!_glfwCreateContextEGL(window, ctxconfig, fbconfig)) return GLFW_FALSE;
    } else if (ctxconfig->source == GLFW_OSMESA_CONTEXT_API) {
        if (!_glfwInitOSMesa()) return GLFW_FALSE;
        if (!_glfwCreateContextOSMesa(window, ctxconfig, fbconfig)) return GLFW_FALSE;
    }

    return _glfwRefreshContextAttribs(window, ctxconfig);
}

// Called from _glfwPlatformDestroyWindow (after the context and the "GLFW" property are gone)
// instead of destroying the native window: gives back only what attaching changed.
void _glfwDetachWindowWin32(_GLFWwindow* window) {
    if (window->win32.previousWindowProc) {
        SetWindowLongPtrW(window->win32.handle, GWLP_WNDPROC,
                          (LONG_PTR)window->win32.previousWindowProc);
        window->win32.previousWindowProc = NULL;
    }

    // WGL took a device context of a window whose class may not own one; hand it back.
    if (window->context.wgl.dc) {
        ReleaseDC(window->win32.handle, window->context.wgl.dc);
        window->context.wgl.dc = NULL;
    }
}

GLFWAPI GLFWwindow* glfwAttachWin32Window(HWND handle, GLFWwindow* share) {
    _GLFWfbconfig fbconfig;
    _GLFWctxconfig ctxconfig;
    _GLFWwndconfig wndconfig;
    _GLFWwindow* window;

    _GLFW_REQUIRE_INIT_OR_RETURN(NULL);

    fbconfig = _glfw.hints.framebuffer;
    ctxconfig = _glfw.hints.context;
    wndconfig = _glfw.hints.window;
    ctxconfig.share = (_GLFWwindow*)share;

    if (ctxconfig.share) {
        if (ctxconfig.client == GLFW_NO_API || ctxconfig.share->context.client == GLFW_NO_API) {
            _glfwInputError(GLFW_NO_WINDOW_CONTEXT, NULL);
            return NULL;
        }
    }

    if (!_glfwIsValidContextConfig(&ctxconfig)) return NULL;

    window = calloc(1, sizeof(_GLFWwindow));
    window->next = _glfw.windowListHead;
    _glfw.windowListHead = window;

    window->monitor = NULL;
    window->autoIconify = wndconfig.autoIconify;
    window->cursorMode = GLFW_CURSOR_NORMAL;
    window->doublebuffer = fbconfig.doublebuffer;
    window->minwidth = GLFW_DONT_CARE;
    window->minheight = GLFW_DONT_CARE;
    window->maxwidth = GLFW_DONT_CARE;
    window->maxheight = GLFW_DONT_CARE;
    window->numer = GLFW_DONT_CARE;
    window->denom = GLFW_DONT_CARE;

    // Marked attached before the handle is stored, so that destroying the record on any
    // failure below never destroys the native window.
    window->win32.attached = GLFW_TRUE;
    window->win32.handle = handle;
    if (!SetPropW(handle, L"GLFW", window)) {
        _glfwInputErrorWin32(GLFW_PLATFORM_ERROR, "Win32: Failed to attach to the window");
        glfwDestroyWindow((GLFWwindow*)window);
        return NULL;
    }

    replaceWindowProc(window);
    readNativeAttributes(window);
    // The cached size filters repeated size events, as for a window GLFW creates.
    _glfwPlatformGetWindowSize(window, &window->win32.width, &window->win32.height);

    if (ctxconfig.client != GLFW_NO_API) {
        if (!createContext(window, &ctxconfig, &fbconfig)) {
            glfwDestroyWindow((GLFWwindow*)window);
            return NULL;
        }
    }

    return (GLFWwindow*)window;
}

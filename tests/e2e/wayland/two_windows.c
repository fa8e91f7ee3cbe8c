/* A window full screen on every output, each cleared to a colour that changes every frame
 * and swapped, with nothing else of the screensaver: the smallest program that shows
 * whether every output's picture goes on when several windows of one process draw through
 * EGL on Wayland. The options turn on or off what the screensaver does around a frame:
 *
 *   --share                 every window's context shares with the first one's
 *   --interval-first N      swap interval of the first window (default 0)
 *   --interval-others N     swap interval of the other windows (default 0)
 *   --after-switch WHAT     after making a window's context current: none, read (a 1x1
 *                           glReadPixels) or finish (glFinish); default none
 *   --frame-callbacks       ask for a frame callback before each swap and wait for its
 *                           answer (at most half a second) before drawing that window again
 *   --compat                an OpenGL 2.0 context, as the screensaver asks for, instead of
 *                           a 3.3 core one
 *   --fbo                   each frame first clears a framebuffer object of its own, then
 *                           binds the window's framebuffer again and clears that
 *   --draw                  with --compat: draw a triangle over the window each frame
 *                           (its colour changing) instead of clearing the window
 *   --program own|shared    with --compat: draw the triangle with a GLSL program whose
 *                           colour comes from a uniform that every window sets to the same
 *                           value each frame; "shared" makes one program in the first
 *                           window's context for every window (needs --share)
 *   --seconds S             end after S seconds (default: run until closed)
 *
 * Prints GL_RENDERER and GL_VERSION of the first context on one line to stdout.
 *
 * With --compat --share --program shared and quick frames (small outputs), Mesa 22.3's
 * llvmpipe and zink leave the first window's picture standing: its context goes on drawing
 * with the uniform value of an earlier frame, since the value it sets is already stored in
 * the program. softpipe, and every driver with --program own, draw every output. */
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WAYLAND
#include <GLFW/glfw3native.h>
#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_WINDOWS 8

typedef void (*ClearColorFn)(GLfloat, GLfloat, GLfloat, GLfloat);
typedef void (*ClearFn)(GLbitfield);
typedef void (*ReadPixelsFn)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
typedef void (*FinishFn)(void);
typedef const GLubyte* (*GetStringFn)(GLenum);
typedef void (*GenFn)(GLsizei, GLuint*);
typedef void (*BindFn)(GLenum, GLuint);
typedef void (*TexImageFn)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                           const void*);
typedef void (*Color3Fn)(GLfloat, GLfloat, GLfloat);
typedef void (*Vertex2Fn)(GLfloat, GLfloat);
typedef void (*BeginFn)(GLenum);
typedef GLuint (*CreateShaderFn)(GLenum);
typedef void (*ShaderSourceFn)(GLuint, GLsizei, const GLchar* const*, const GLint*);
typedef void (*UintFn)(GLuint);
typedef GLuint (*CreateProgramFn)(void);
typedef void (*AttachShaderFn)(GLuint, GLuint);
typedef GLint (*UniformLocationFn)(GLuint, const GLchar*);
typedef void (*Uniform1fFn)(GLint, GLfloat);
typedef void (*AttachFn)(GLenum, GLenum, GLenum, GLuint, GLint);

enum AfterSwitch { NOTHING, READ, FINISH };

struct Options {
    int share;
    int intervalFirst;
    int intervalOthers;
    enum AfterSwitch afterSwitch;
    int frameCallbacks;
    int compat;
    int fbo;
    int draw;
    int program; /* 0 none, 1 one per window, 2 one for every window */
    double seconds;
};

struct Window {
    GLFWwindow* glfw;
    GLuint program;    /* with --program */
    GLint phaseLocation;
    GLuint framebuffer;          /* with --fbo */
    struct wl_callback* pending; /* frame callback not yet answered */
    double requestedAt;
};

static ClearColorFn clearColor;
static ClearFn clear;
static ReadPixelsFn readPixels;
static FinishFn finish;
static BindFn bindFramebuffer;
static Color3Fn color3;
static Vertex2Fn vertex2;
static BeginFn begin;
static FinishFn end;

static UintFn useProgram;
static Uniform1fFn uniform1f;

/* A program that colours by the uniform "phase", in the current context. */
static GLuint createProgram(void) {
    static const char* vertex = "void main() { gl_Position = gl_Vertex; }";
    static const char* fragment =
        "uniform float phase;\n"
        "void main() { gl_FragColor = vec4(phase, 1.0 - phase, 0.5, 1.0); }";
    CreateShaderFn createShader = (CreateShaderFn)glfwGetProcAddress("glCreateShader");
    ShaderSourceFn shaderSource = (ShaderSourceFn)glfwGetProcAddress("glShaderSource");
    UintFn compileShader = (UintFn)glfwGetProcAddress("glCompileShader");
    CreateProgramFn createProgram = (CreateProgramFn)glfwGetProcAddress("glCreateProgram");
    AttachShaderFn attachShader = (AttachShaderFn)glfwGetProcAddress("glAttachShader");
    UintFn linkProgram = (UintFn)glfwGetProcAddress("glLinkProgram");
    const GLuint program = createProgram();
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    const char* sources[2] = {vertex, fragment};
    for (int i = 0; i < 2; ++i) {
        const GLuint shader = createShader(kinds[i]);
        shaderSource(shader, 1, &sources[i], NULL);
        compileShader(shader);
        attachShader(program, shader);
    }
    linkProgram(program);
    return program;
}

/* One triangle that covers the window, in the fixed-function pipeline. */
static void drawTriangle(float red, float green, float blue) {
    color3(red, green, blue);
    begin(GL_TRIANGLES);
    vertex2(-1.0f, -1.0f);
    vertex2(3.0f, -1.0f);
    vertex2(-1.0f, 3.0f);
    end();
}

/* A framebuffer object with a small texture of its own, in the current context. */
static GLuint createFramebuffer(void) {
    GenFn genTextures = (GenFn)glfwGetProcAddress("glGenTextures");
    GenFn genFramebuffers = (GenFn)glfwGetProcAddress("glGenFramebuffers");
    BindFn bindTexture = (BindFn)glfwGetProcAddress("glBindTexture");
    TexImageFn texImage = (TexImageFn)glfwGetProcAddress("glTexImage2D");
    AttachFn attach = (AttachFn)glfwGetProcAddress("glFramebufferTexture2D");
    GLuint texture = 0, framebuffer = 0;
    genTextures(1, &texture);
    bindTexture(GL_TEXTURE_2D, texture);
    texImage(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
    genFramebuffers(1, &framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

static void usage(void) {
    fputs(
        "usage: two_windows [--share] [--interval-first N] [--interval-others N]\n"
        "       [--after-switch none|read|finish] [--frame-callbacks] [--seconds S]\n",
        stderr);
    exit(2);
}

static struct Options parseOptions(int argc, char** argv) {
    struct Options options = {0, 0, 0, NOTHING, 0, 0, 0, 0, 0, 0.0};
    for (int i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : NULL;
        if (strcmp(argv[i], "--share") == 0) {
            options.share = 1;
        } else if (strcmp(argv[i], "--frame-callbacks") == 0) {
            options.frameCallbacks = 1;
        } else if (strcmp(argv[i], "--compat") == 0) {
            options.compat = 1;
        } else if (strcmp(argv[i], "--draw") == 0) {
            options.draw = 1;
        } else if (strcmp(argv[i], "--fbo") == 0) {
            options.fbo = 1;
        } else if (value == NULL) {
            usage();
        } else if (strcmp(argv[i], "--interval-first") == 0) {
            options.intervalFirst = atoi(value), ++i;
        } else if (strcmp(argv[i], "--interval-others") == 0) {
            options.intervalOthers = atoi(value), ++i;
        } else if (strcmp(argv[i], "--program") == 0) {
            if (strcmp(value, "own") == 0) options.program = 1;
            else if (strcmp(value, "shared") == 0) options.program = 2;
            else usage();
            ++i;
        } else if (strcmp(argv[i], "--seconds") == 0) {
            options.seconds = atof(value), ++i;
        } else if (strcmp(argv[i], "--after-switch") == 0) {
            if (strcmp(value, "none") == 0)
                options.afterSwitch = NOTHING;
            else if (strcmp(value, "read") == 0)
                options.afterSwitch = READ;
            else if (strcmp(value, "finish") == 0)
                options.afterSwitch = FINISH;
            else
                usage();
            ++i;
        } else {
            usage();
        }
    }
    return options;
}

static void onFrameShown(void* data, struct wl_callback* callback, uint32_t milliseconds) {
    (void)milliseconds;
    struct Window* window = data;
    wl_callback_destroy(callback);
    if (window->pending == callback) window->pending = NULL;
}

static const struct wl_callback_listener frameListener = {onFrameShown};

/* Whether the window may draw now: its last frame callback was answered, or half a second
 * went by (the compositor shows none of it). */
static int readyToDraw(struct Window* window) {
    const double deadline = window->requestedAt + 0.5;
    while (window->pending != NULL && glfwGetTime() < deadline)
        glfwWaitEventsTimeout(deadline - glfwGetTime());
    return window->pending == NULL;
}

static void askForFrame(struct Window* window) {
    window->pending = wl_surface_frame(glfwGetWaylandWindow(window->glfw));
    wl_callback_add_listener(window->pending, &frameListener, window);
    window->requestedAt = glfwGetTime();
}

static void drawFrame(struct Window* window, const struct Options* options, long frame, int index) {
    if (options->frameCallbacks && !readyToDraw(window)) return;
    glfwMakeContextCurrent(window->glfw);
    if (options->afterSwitch == READ) {
        GLubyte pixel[4];
        readPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    } else if (options->afterSwitch == FINISH) {
        finish();
    }
    if (options->fbo) {
        bindFramebuffer(GL_FRAMEBUFFER, window->framebuffer);
        clearColor(0.5f, 0.5f, 0.5f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT);
        bindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    /* A colour of its own for every frame: two screenshots of a living output differ. */
    const float phase = (float)((frame + (options->program ? 0 : index * 7)) % 64) / 63.0f;
    if (options->program) {
        useProgram(window->program);
        uniform1f(window->phaseLocation, phase);
        drawTriangle(0.0f, 0.0f, 0.0f);
    } else if (options->draw) {
        drawTriangle(phase, 1.0f - phase, index % 2 ? 1.0f : 0.2f);
    } else {
        clearColor(phase, 1.0f - phase, index % 2 ? 1.0f : 0.2f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT);
    }
    if (options->frameCallbacks) askForFrame(window);
    glfwSwapBuffers(window->glfw);
}

int main(int argc, char** argv) {
    const struct Options options = parseOptions(argc, argv);
    if (!glfwInit()) return 1;
    int monitorCount = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&monitorCount);
    if (monitorCount > MAX_WINDOWS) monitorCount = MAX_WINDOWS;
    struct Window windows[MAX_WINDOWS] = {{0}};
    if (options.compat) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    }
    for (int i = 0; i < monitorCount; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        GLFWwindow* share = options.share && i > 0 ? windows[0].glfw : NULL;
        windows[i].glfw =
            glfwCreateWindow(mode->width, mode->height, "two_windows", monitors[i], share);
        if (windows[i].glfw == NULL) return 1;
        glfwMakeContextCurrent(windows[i].glfw);
        glfwSwapInterval(i == 0 ? options.intervalFirst : options.intervalOthers);
    }
    bindFramebuffer = (BindFn)glfwGetProcAddress("glBindFramebuffer");
    if (options.fbo) {
        for (int i = 0; i < monitorCount; ++i) {
            glfwMakeContextCurrent(windows[i].glfw);
            windows[i].framebuffer = createFramebuffer();
        }
    }
    if (options.program) {
        useProgram = (UintFn)glfwGetProcAddress("glUseProgram");
        uniform1f = (Uniform1fFn)glfwGetProcAddress("glUniform1f");
        UniformLocationFn uniformLocation =
            (UniformLocationFn)glfwGetProcAddress("glGetUniformLocation");
        for (int i = 0; i < monitorCount; ++i) {
            glfwMakeContextCurrent(windows[i].glfw);
            windows[i].program =
                options.program == 2 && i > 0 ? windows[0].program : createProgram();
            windows[i].phaseLocation = uniformLocation(windows[i].program, "phase");
        }
    }
    glfwMakeContextCurrent(windows[0].glfw);
    clearColor = (ClearColorFn)glfwGetProcAddress("glClearColor");
    clear = (ClearFn)glfwGetProcAddress("glClear");
    readPixels = (ReadPixelsFn)glfwGetProcAddress("glReadPixels");
    finish = (FinishFn)glfwGetProcAddress("glFinish");
    color3 = (Color3Fn)glfwGetProcAddress("glColor3f");
    vertex2 = (Vertex2Fn)glfwGetProcAddress("glVertex2f");
    begin = (BeginFn)glfwGetProcAddress("glBegin");
    end = (FinishFn)glfwGetProcAddress("glEnd");
    GetStringFn getString = (GetStringFn)glfwGetProcAddress("glGetString");
    printf("%s | %s | %d windows\n", (const char*)getString(GL_RENDERER),
           (const char*)getString(GL_VERSION), monitorCount);
    fflush(stdout);

    for (long frame = 0;; ++frame) {
        /* As the screensaver does: the other windows first, the first one last. */
        for (int i = 1; i < monitorCount; ++i) drawFrame(&windows[i], &options, frame, i);
        drawFrame(&windows[0], &options, frame, 0);
        glfwPollEvents();
        for (int i = 0; i < monitorCount; ++i)
            if (glfwWindowShouldClose(windows[i].glfw)) goto done;
        if (options.seconds > 0 && glfwGetTime() > options.seconds) break;
    }
done:
    glfwTerminate();
    return 0;
}

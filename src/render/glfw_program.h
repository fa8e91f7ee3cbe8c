// One linked GLSL program built from a vertex and a fragment shader text (TEXTFILE
// resources), with a name-to-location cache shared by uniform and attribute lookups.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "gl/entry_points.h"
#include "render/text_resources.h"

namespace veltarion {

class GLFWProgram {
  public:
    // Room the text reader needs for a text of full capacity and its terminator.
    static constexpr int SourceBufferBytes = TextResourceCapacity + 4;

    // Reads both texts, creates the program object, compiles the vertex shader and then the
    // fragment shader, attaches both and links. A shader that does not compile, or a program
    // that does not link, ends the program through platform::exitOnFailure with the driver's
    // log as its detail (that shader deleted first); a broken program would otherwise leave
    // a black screen with no word why.
    GLFWProgram(int vertexResourceId, int fragmentResourceId);

    // Deletes the program and its shaders, with a context of the share group current: a
    // window that closes while others go on takes its programs along.
    ~GLFWProgram();

    GLFWProgram(const GLFWProgram&) = delete;
    GLFWProgram& operator=(const GLFWProgram&) = delete;

    void use() const;

    // Locations are asked of OpenGL once per name; later calls answer from the cache, which
    // both lookups share (a name first found as a uniform stays that value for attributes).
    GLint uniformLocation(const char* name);
    GLint attributeLocation(const char* name);

    GLuint programObject() const { return program_; }

  private:
    // False when the shader did not compile; the failure has then been reported.
    bool compileShader(GLuint shader, const char* source, const char* failureMessage);
    // False when the program did not link; the failure has then been reported.
    bool link();
    template <typename Query>
    GLint cachedLocation(const char* name, Query query);

    std::unique_ptr<char[]> vertexSource_;
    std::unique_ptr<char[]> fragmentSource_;
    GLuint vertexShader_ = 0;
    GLuint fragmentShader_ = 0;
    GLuint program_ = 0;
    std::map<std::string, GLint> locationCache_;
};

}  // namespace veltarion

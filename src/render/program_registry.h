// Owns every shader program of the screensaver under a name; drawables and the scene reach
// programs only through it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/glfw_program.h"

namespace veltarion {

class ProgramRegistry {
  public:
    ProgramRegistry() = default;

    // Builds the program (compiling and linking happen here) and registers it under `name`.
    // A name that is already taken keeps its first program; the new one is built with all its
    // failure handling and then released (its OpenGL objects stay, like every other one).
    void add(const char* name, int vertexResourceId, int fragmentResourceId);

    // The program registered under `name`, or nullptr.
    GLFWProgram* find(const char* name) const;

    // Makes the named program current. An unknown name does nothing: there is no program to
    // hand the call to, and the current program stays as it was.
    void use(const char* name) const;

  private:
    std::map<std::string, std::unique_ptr<GLFWProgram>> programs_;
};

}  // namespace veltarion

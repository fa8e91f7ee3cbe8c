/*
 * Builds shader programs from pairs of resource ids and hands them out by name as pointers that
 * the registry keeps owning.
 */
#include "render/program_registry.h"

#include <utility>

namespace veltarion {

void ProgramRegistry::add(const char* name, int vertexResourceId, int fragmentResourceId) {
    auto program = std::make_unique<GLFWProgram>(vertexResourceId, fragmentResourceId);
    // emplace leaves an existing entry untouched, so pointers that find() gave out survive a
    // duplicate add().
    programs_.emplace(std::string(name), std::move(program));
}

GLFWProgram* ProgramRegistry::find(const char* name) const {
    const auto found = programs_.find(std::string(name));
    return found == programs_.end() ? nullptr : found->second.get();
}

void ProgramRegistry::use(const char* name) const {
    if (GLFWProgram* program = find(name)) program->use();
}

}  // namespace veltarion

/*
 * Keeps two OpenGL buffer names together with a description of the arrays and attributes that go
 * with them. The setters and addAttribute only record that description; upload sends the arrays,
 * and bindForDraw restores the bindings and pointers before a draw. The vertex data must be set
 * before attributes are pointed, because the stride comes from there. The constructor already
 * calls OpenGL, so the entry points must be loaded by then.
 */
#include "drawables/mesh_buffers.h"

#include <cstdint>

#include "render/program_registry.h"

namespace veltarion {

namespace {
constexpr int BytesPerFloat = 4;
}

MeshBuffers::MeshBuffers(ProgramRegistry* registry) : registry_(registry) {
    gl::glGenBuffers(1, &vertexBuffer_);
    gl::glGenBuffers(1, &indexBuffer_);
}

MeshBuffers::~MeshBuffers() {
    gl::glDeleteBuffers(1, &vertexBuffer_);
    gl::glDeleteBuffers(1, &indexBuffer_);
}

void MeshBuffers::setVertexData(int bytes, const float* data, int stride) {
    // The size is in bytes but the stride is in floats; enableAttributes converts the stride.
    vertexBytes_ = bytes;
    vertexData_ = data;
    stride_ = stride;
}

void MeshBuffers::setIndexData(int bytes, const std::uint32_t* data, int count) {
    indexBytes_ = bytes;
    indexData_ = data;
    indexCount_ = count;
}

void MeshBuffers::addAttribute(const char* programName, const char* attributeName, int components,
                               int offset) {
    // The program must be one the registry can resolve, as the result is used at once. The
    // location is stored and not asked for again.
    const GLint location = registry_->find(programName)->attributeLocation(attributeName);
    // emplace leaves an existing entry alone, so the first registration stays in all three.
    attributeLocations_.emplace(attributeName, location);
    attributeComponents_.emplace(attributeName, components);
    attributeOffsets_.emplace(attributeName, offset);
}

void MeshBuffers::bind() {
    gl::glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

void MeshBuffers::enableAttributes() {
    for (const auto& [name, location] : attributeLocations_) {
        const std::int32_t components = attributeComponents_.at(name);
        const std::int32_t offset = attributeOffsets_.at(name);
        // -1: the program does not use that attribute; OpenGL would reject the index.
        if (location < 0) continue;
        const auto index = static_cast<GLuint>(location);
        gl::glEnableVertexAttribArray(index);
        // OpenGL reads the pointer argument as a byte offset into the bound vertex buffer. An
        // offset of 5 floats becomes 20 bytes, and a stride of 24 floats becomes 96.
        const auto byteOffset = static_cast<std::uintptr_t>(offset) * BytesPerFloat;
        gl::glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride_ * BytesPerFloat,
                                  reinterpret_cast<const void*>(byteOffset));
    }
}

void MeshBuffers::bindForDraw() {
    // Binding comes first because glVertexAttribPointer records whichever buffer is bound to
    // GL_ARRAY_BUFFER at that moment.
    bind();
    enableAttributes();
}

void MeshBuffers::upload() {
    bindForDraw();
    // Both transfers go to the buffers bindForDraw has just bound. Pointing attributes before the
    // storage exists is fine, as only the buffer and offset are recorded.
    gl::glBufferData(GL_ARRAY_BUFFER, vertexBytes_, vertexData_, GL_STATIC_DRAW);
    gl::glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes_, indexData_, GL_STATIC_DRAW);
}

}  // namespace veltarion

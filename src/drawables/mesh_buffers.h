// A vertex buffer and an index buffer with a table of named vertex attributes, for OpenGL
// 2.0-style drawing without vertex array objects: every draw binds both buffers and points
// the attributes again.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gl/entry_points.h"

namespace veltarion {

class ProgramRegistry;

class MeshBuffers {
  public:
    // Generates the vertex buffer name, then the index buffer name, one glGenBuffers each.
    explicit MeshBuffers(ProgramRegistry* registry);
    // Deletes both names, one glDeleteBuffers each, vertex buffer first.
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // The arrays are borrowed and must outlive these buffers; nothing reaches OpenGL here.
    void setVertexData(int bytes, const float* data, int stride);
    void setIndexData(int bytes, const std::uint32_t* data, int count);

    // Asks the named program for the attribute's location. The first registration of a name
    // wins; later ones change nothing. `offset` is in floats from the start of a vertex.
    void addAttribute(const char* programName, const char* attributeName, int components,
                      int offset);

    void bind();
    // Enables and points every attribute the program uses, in ascending name order; one at
    // location -1 (not used by the program) is left alone.
    void enableAttributes();
    void bindForDraw();
    // Points the attributes, then transfers both arrays (GL_STATIC_DRAW).
    void upload();

    int indexCount() const { return indexCount_; }
    GLuint vertexBuffer() const { return vertexBuffer_; }
    GLuint indexBuffer() const { return indexBuffer_; }
    const std::map<std::string, std::int32_t>& attributeLocations() const {
        return attributeLocations_;
    }

  private:
    ProgramRegistry* registry_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    const float* vertexData_ = nullptr;
    std::int32_t vertexBytes_ = 0;
    std::int32_t stride_ = 0;
    std::map<std::string, std::int32_t> attributeLocations_;
    std::map<std::string, std::int32_t> attributeComponents_;
    std::map<std::string, std::int32_t> attributeOffsets_;
    const std::uint32_t* indexData_ = nullptr;
    std::int32_t indexBytes_ = 0;
    std::int32_t indexCount_ = 0;
};

}  // namespace veltarion

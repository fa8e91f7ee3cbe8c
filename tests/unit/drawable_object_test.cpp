// The drawable base and its buffers against the fake driver: what construction, upload, draw
// and destruction send to OpenGL, in which order, and the matrices the draw computes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "drawable_test_support.h"
#include "drawables/glfw_drawable_object.h"
#include "drawables/glfw_drawable_sky.h"
#include "drawables/mesh_buffers.h"
#include "drawables/scene_state.h"
#include "math/camera.h"

namespace veltarion {
namespace {

using fakes::DrawLocations;
using fakes::FakeGL;

constexpr int VertexShaderId = 971;
constexpr int FragmentShaderId = 972;
constexpr const char* ProgramName = "TestProgram";

// Logs its three hooks into the call log, so their place among the OpenGL calls shows.
class ProbeDrawable : public GLFWDrawableObject {
  public:
    ProbeDrawable(FakeGL& recorder, SceneState* state, Camera* camera, ProgramRegistry* registry)
        : GLFWDrawableObject(state, camera, registry, ProgramName, IDR_RECTANGLE_OBJ,
                             IDR_RECTANGLE_MTL, 1.0f),
          recorder_(recorder) {}

  protected:
    void bindAttributes() override {
        recorder_.note({"bindAttributes", {}});
        addAttribute("position", 3, 0);
    }
    void setUniforms() override { recorder_.note({"setUniforms", {}}); }
    void beforeDraw() override { recorder_.note({"beforeDraw", {}}); }

  private:
    FakeGL& recorder_;
};

class DrawableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fakes::answerDrawLocations(recorder_);
        fakes::overlayShaderTexts(VertexShaderId, FragmentShaderId);
        registry_.add(ProgramName, VertexShaderId, FragmentShaderId);
        camera_.updateView(0);
        camera_.setProjection(Mat4::identity());
        recorder_.clear();
    }
    void TearDown() override { platform::ResourceOverlay::clear(); }

    std::unique_ptr<GLFWDrawableSky> makeSky() {
        return std::make_unique<GLFWDrawableSky>(&state_, &camera_, &registry_, ProgramName,
                                                 IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL, 1.0f);
    }

    FakeGL recorder_;
    ProgramRegistry registry_;
    SceneState state_{0.0f};
    Camera camera_{0.0f, 0.0f, 0.0f};
};

Mat4 fromRows(const std::array<std::array<float, 4>, 4>& rows) {
    Mat4 matrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix.at(r, c) = rows[static_cast<unsigned>(r)][static_cast<unsigned>(c)];
    return matrix;
}

std::vector<std::string> concat(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(DrawableTest, ConstructionOnlyGeneratesTwoBufferNamesOneAtATime) {
    auto sky = makeSky();
    EXPECT_EQ(recorder_.callTexts(),
              (std::vector<std::string>{"glGenBuffers(1, data)", "glGenBuffers(1, data)"}));
    EXPECT_EQ(sky->buffers().vertexBuffer(), 1u);
    EXPECT_EQ(sky->buffers().indexBuffer(), 2u);
    EXPECT_EQ(sky->buffers().indexCount(), 6);
    // Not yet drawn with any model matrix: it starts as the identity.
    EXPECT_EQ(sky->modelMatrix().elements, Mat4::identity().elements);
}

TEST_F(DrawableTest, DestructionDeletesTheVertexBufferThenTheIndexBuffer) {
    auto sky = makeSky();
    recorder_.clear();
    sky.reset();
    EXPECT_EQ(recorder_.callTexts(),
              (std::vector<std::string>{"glDeleteBuffers(1, data)", "glDeleteBuffers(1, data)"}));
    EXPECT_EQ(recorder_.deletedBuffers(), (std::vector<GLuint>{1, 2}));
}

TEST_F(DrawableTest, SkyUploadRegistersInItsOrderEnablesInNameOrderThenTransfers) {
    auto sky = makeSky();
    recorder_.clear();
    sky->upload();
    // 6 vertices x 24 floats x 4 bytes, and 6 indices x 4 bytes; GL_STATIC_DRAW is 35044.
    const std::vector<std::string> expected =
        concat(concat({"glGetAttribLocation(3, position)", "glGetAttribLocation(3, position_tex)",
                       "glGetAttribLocation(3, position_normal)"},
                      fakes::skyBindForDrawCalls()),
               {"glBufferData(34962, 576, data, 35044)", "glBufferData(34963, 24, data, 35044)"});
    EXPECT_EQ(recorder_.callTexts(), expected);
}

TEST_F(DrawableTest, DrawRunsHooksAndUploadsInOrderAndLeavesEverythingBound) {
    ProbeDrawable probe(recorder_, &state_, &camera_, &registry_);
    probe.upload();
    probe.draw();  // the first draw also asks for the uniform locations, which stay cached
    recorder_.clear();
    probe.draw();
    const std::vector<std::string> expected = {
        "glUseProgram(3)",
        "beforeDraw()",
        "glUniformMatrix4fv(4, 1, 0, data)",
        "glUniformMatrix4fv(5, 1, 0, data)",
        "glUniformMatrix4fv(6, 1, 0, data)",
        "setUniforms()",
        "glBindBuffer(34962, 1)",
        "glBindBuffer(34963, 2)",
        "glEnableVertexAttribArray(2)",
        "glVertexAttribPointer(2, 3, 5126, 0, 96, null)",
        // GL_TRIANGLES, six indices, GL_UNSIGNED_INT, from the start; nothing unbound after.
        "glDrawElements(4, 6, 5125, null)",
    };
    EXPECT_EQ(recorder_.callTexts(), expected);
}

TEST_F(DrawableTest, UploadCallsBindAttributesOnceBeforeAnyBufferCall) {
    ProbeDrawable probe(recorder_, &state_, &camera_, &registry_);
    recorder_.clear();
    probe.upload();
    ASSERT_FALSE(recorder_.calls().empty());
    EXPECT_EQ(recorder_.calls().front().name, "bindAttributes");
    EXPECT_EQ(recorder_.callsTo("bindAttributes").size(), 1u);
}

TEST_F(DrawableTest, MatrixUniformsAreModelViewProjectionAndTheirProductsInOrder) {
    // V: the camera at (1, 2, 3) looking down -z, a pure translation by (-1, -2, -3).
    Camera camera(1.0f, 2.0f, 3.0f);
    camera.updateView(0);
    camera.setProjection(fromRows({{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 5}, {0, 0, -1, 0}}}));
    ProbeDrawable probe(recorder_, &state_, &camera, &registry_);
    const Mat4 model = fromRows({{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, -100}, {0, 0, 0, 1}}});
    probe.setModelMatrix(model);
    probe.draw();

    // Worked by hand: P·V keeps P's first three columns, its last is P·(-1, -2, -3, 1).
    // V·P would give a different third column, (1, 2, 7, -1).
    const Mat4 viewProjection =
        fromRows({{{2, 0, 0, -2}, {0, 3, 0, -6}, {0, 0, 4, -7}, {0, 0, -1, 3}}});
    const Mat4 modelProjection =
        fromRows({{{4, 0, 0, -2}, {0, 6, 0, -6}, {0, 0, 8, -407}, {0, 0, -2, 103}}});
    const auto& uploads = recorder_.matrixUploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0].location, DrawLocations::ModelWorld);
    EXPECT_EQ(uploads[0].values, model.elements);
    EXPECT_EQ(uploads[1].location, DrawLocations::WorldProjection);
    EXPECT_EQ(uploads[1].values, viewProjection.elements);
    EXPECT_EQ(uploads[2].location, DrawLocations::ModelProjection);
    EXPECT_EQ(uploads[2].values, modelProjection.elements);
}

TEST_F(DrawableTest, IdentityModelAndViewPassTheProjectionThrough) {
    // The fixture's camera sits at the origin looking down -z: its view is the identity.
    const Mat4 projection =
        fromRows({{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}});
    camera_.setProjection(projection);
    ProbeDrawable probe(recorder_, &state_, &camera_, &registry_);
    probe.setModelMatrix(Mat4::identity());
    probe.draw();
    const auto& uploads = recorder_.matrixUploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[1].values, projection.elements);
    EXPECT_EQ(uploads[2].values, uploads[1].values);
}

class MeshBuffersTest : public DrawableTest {};

TEST_F(MeshBuffersTest, FirstRegistrationOfANameWinsAndUnusedAttributesAreSkipped) {
    registry_.add("Second", VertexShaderId, FragmentShaderId);
    MeshBuffers buffers(&registry_);
    buffers.setVertexData(0, nullptr, 10);
    recorder_.setAttributeLocation("alpha", 4);
    buffers.addAttribute(ProgramName, "beta", 3, 4);
    buffers.addAttribute(ProgramName, "alpha", 2, 1);
    // The second program asks OpenGL afresh and gets another location; all of it is ignored.
    recorder_.setAttributeLocation("beta", 9);
    buffers.addAttribute("Second", "beta", 4, 7);
    recorder_.clear();
    buffers.enableAttributes();
    // "beta" is unknown to the first program (-1): enabling index 0xFFFFFFFF would be an
    // OpenGL error on every draw, so it is left out.
    const std::vector<std::string> expected = {
        "glEnableVertexAttribArray(4)",
        "glVertexAttribPointer(4, 2, 5126, 0, 40, 4)",
    };
    EXPECT_EQ(recorder_.callTexts(), expected);
    EXPECT_EQ(buffers.attributeLocations().at("beta"), -1);
}

TEST_F(MeshBuffersTest, BindForDrawBindsBothBuffersBeforeEnabling) {
    MeshBuffers buffers(&registry_);
    buffers.setVertexData(0, nullptr, 24);
    buffers.addAttribute(ProgramName, "position", 3, 0);
    recorder_.clear();
    buffers.bindForDraw();
    const std::vector<std::string> expected = {
        "glBindBuffer(34962, 1)",
        "glBindBuffer(34963, 2)",
        "glEnableVertexAttribArray(2)",
        "glVertexAttribPointer(2, 3, 5126, 0, 96, null)",
    };
    EXPECT_EQ(recorder_.callTexts(), expected);
}

}  // namespace
}  // namespace veltarion

// The mesh loader reads numbers with "." as the decimal point whatever the process locale:
// after any GTK message box, gtk_init has set the locale from the environment.
#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "render/objl/mesh_loader.h"
#include "render/objl/text_operations.h"
#include "resources/resource_ids.h"
#include "unit/objl_rectangle_check.h"

namespace {

// Sets the whole locale for the test's duration; the previous one comes back afterwards.
class CommaDecimalLocale : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing: run scripts/setup";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

  private:
    std::string saved_;
};

TEST_F(CommaDecimalLocale, SkyRectangleLoadsAsUnderTheCLocale) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    ASSERT_TRUE(loader.loadFromResources(IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL));
    objl_test::expectSkyRectangle(loader);
}

TEST_F(CommaDecimalLocale, NumbersKeepTheCForms) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"0.7765", 0.7765f},
        {"0,7765", 0.0f},
        {"+2.5", 2.5f},
        {"\t-1.5e2x", -150.0f},
        {".5", 0.5f},
        {"+-1", 0.0f},
        {"0x1p3", 8.0f},
        {"-0X.8", -0.5f},
        {"1e999", inf},
        {"-1e999", -inf},
        {"1e-999", 0.0f},
        {"0.0000e99999", 0.0f},
        {"123456789e-999999", 0.0f},
        {"0.001e60", inf},
        {"-", 0.0f},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(objl::leadingFloat(row.text), row.value) << row.text;
    }
}

}  // namespace

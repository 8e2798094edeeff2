/*
 * Checks that makeDesignView() shows the same 1920 x 1080 area for each window size tried and fits
 * it in by the viewport alone. A viewport is given in fractions of the window, so the test
 * multiplies it back into pixels to compare it with the expected rectangle. Windows without an
 * area are tested apart.
 */
#include "core/DesignView.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

struct ViewCase
{
    // Also becomes the end of the test's name, so GoogleTest needs it to be unique and made of
    // letters and digits.
    const char* name;
    sf::Vector2u window;
    // Where the design shows, in window pixels.
    sf::FloatRect shown;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const ViewCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesignViewTest : public ::testing::TestWithParam<ViewCase>
{
};

} // namespace

TEST_P(DesignViewTest, ShowsTheWholeDesignInTheLargestCentredRectangleOfItsShape)
{
    const ViewCase& c = GetParam();
    const sf::View view = makeDesignView(c.window);
    EXPECT_EQ(view.getSize(), sf::Vector2f(1920, 1080));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(960, 540));

    const sf::FloatRect viewport = view.getViewport();
    EXPECT_FLOAT_EQ(viewport.left * c.window.x, c.shown.left);
    EXPECT_FLOAT_EQ(viewport.top * c.window.y, c.shown.top);
    EXPECT_FLOAT_EQ(viewport.width * c.window.x, c.shown.width);
    EXPECT_FLOAT_EQ(viewport.height * c.window.y, c.shown.height);
}

// Sizes round to the nearest pixel and offsets round down: Square is 1000 * 9 / 16 = 562.5, so 563
// high, and (1000 - 563) / 2 = 218.5 gives 218.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, DesignViewTest,
    ::testing::Values(ViewCase{"DesignSize", {1920, 1080}, {0, 0, 1920, 1080}},
                      ViewCase{"Smaller16By9", {1280, 720}, {0, 0, 1280, 720}},
                      ViewCase{"Larger16By9", {2560, 1440}, {0, 0, 2560, 1440}},
                      // 1366 x 768 is a little wider than 16:9: one column is left over.
                      ViewCase{"Laptop", {1366, 768}, {0, 0, 1365, 768}},
                      ViewCase{"FourByThree", {800, 600}, {0, 75, 800, 450}},
                      ViewCase{"UltraWide", {2560, 1080}, {320, 0, 1920, 1080}},
                      ViewCase{"Square", {1000, 1000}, {0, 218, 1000, 563}},
                      ViewCase{"Tall", {300, 1200}, {0, 515, 300, 169}},
                      ViewCase{"OnePixel", {1, 1}, {0, 0, 1, 1}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(DesignViewTest, AWindowWithoutAreaGetsTheWholeViewport)
{
    for (sf::Vector2u window : {sf::Vector2u(0, 0), sf::Vector2u(0, 720), sf::Vector2u(1280, 0)})
    {
        const sf::View view = makeDesignView(window);
        EXPECT_EQ(view.getViewport(), sf::FloatRect(0, 0, 1, 1));
        EXPECT_EQ(view.getSize(), sf::Vector2f(1920, 1080));
    }
}

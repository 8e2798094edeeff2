/*
 * Checks how sizes and positions given as numbers or percentages turn into pixels, and how the
 * widget tree built from them answers questions. Layout texts are parsed on their own first; then
 * groups, buttons and pictures are nested to follow percentages, origins and hit tests from parent
 * to child. The last tests cover ownership: what adding, removing and destroying a container does
 * to the parent pointers of its children. Nothing is drawn, and window sizes arrive as made-up
 * resize events.
 */
#include "gui/BitmapButton.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Layout.hpp"
#include "gui/Picture.hpp"

#include "support/GuiEvents.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace
{

// For a relative case the value is the fraction, not the number in the text: "12.5%" is expected
// as 0.125.
struct LayoutCase
{
    std::string text;
    bool relative;
    float value;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LayoutCase.
// Failures then name the case by its text.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class LayoutTextTest : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutTextTest, ReadsPercentagesAndPixelsAndTurnsAnythingElseIntoZero)
{
    gui::Layout layout(GetParam().text);
    EXPECT_EQ(layout.isRelative(), GetParam().relative);
    EXPECT_FLOAT_EQ(layout.getValue(), GetParam().value);
}

// Blanks around the text are ignored, but anything left over after the number or the percent sign
// spoils the whole text. Spoiled texts become an absolute zero even when they hold a percent sign,
// whereas "0%" is a proper zero and stays relative. "1e999%" is beyond the range of a float, and
// "nan" must not get through as a number.
INSTANTIATE_TEST_SUITE_P(Texts, LayoutTextTest,
                         ::testing::Values(LayoutCase{"100%", true, 1.f}, LayoutCase{"50%", true, 0.5f},
                                           LayoutCase{" 12.5% ", true, 0.125f}, LayoutCase{"0%", true, 0.f},
                                           LayoutCase{"194", false, 194.f}, LayoutCase{"-20", false, -20.f},
                                           LayoutCase{"", false, 0.f}, LayoutCase{"%", false, 0.f},
                                           LayoutCase{"50%%", false, 0.f}, LayoutCase{"abc", false, 0.f},
                                           LayoutCase{"12px", false, 0.f}, LayoutCase{"1e999%", false, 0.f},
                                           LayoutCase{"nan", false, 0.f}));

TEST(LayoutTest, NumbersOfEveryKindAreAbsolute)
{
    // The 500 is the length a percentage would be taken of. Plain numbers ignore it; "25%" gives
    // 0.25 * 500 = 125.
    EXPECT_FLOAT_EQ(gui::Layout(0).resolve(500), 0.f);
    EXPECT_FLOAT_EQ(gui::Layout(48u).resolve(500), 48.f);
    EXPECT_FLOAT_EQ(gui::Layout(1.5).resolve(500), 1.5f);
    EXPECT_FLOAT_EQ(gui::Layout("25%").resolve(500), 125.f);
}

// The players area of the options screen: panels of a quarter, groups of the
// whole panel, a widget placed inside.
TEST(WidgetGeometryTest, PercentageSizesFollowTheirParentsThroughNestedGroups)
{
    auto area = gui::Group::create();
    area->setPosition(800, 200);
    area->setSize(2000, 1000);
    auto panel = gui::Group::create();
    panel->setPosition(500, 250);
    panel->setSize("25%", "25%");
    // No size is set, so the group is expected to fill its parent.
    auto keyboard = gui::Group::create();
    auto key = gui::BitmapButton::create();
    key->setPosition("10%", 109);
    key->setSize("50%", "20%");

    // Joined from the inside out, so the percentages are set before there is a parent with a size
    // to take them of. They have to be worked out again as the outer groups are linked.
    keyboard->add(key);
    panel->add(keyboard);
    area->add(panel);

    // The panel is a quarter of 2000 by 1000. The key is half of 500 wide and a fifth of 250 tall,
    // and its left is a tenth of 500.
    EXPECT_EQ(panel->getSize(), sf::Vector2f(500, 250));
    EXPECT_EQ(keyboard->getSize(), sf::Vector2f(500, 250));
    EXPECT_EQ(key->getSize(), sf::Vector2f(250, 50));
    EXPECT_EQ(key->getPosition(), sf::Vector2f(50, 109));
    EXPECT_EQ(key->getAbsolutePosition(), sf::Vector2f(800 + 500 + 50, 200 + 250 + 109));

    // Resizing the outer group carries through at once.
    area->setSize(1000, 1000);
    // Only the outer width was halved: the panel becomes 250 wide and the key 125, while the
    // heights stay.
    EXPECT_EQ(key->getSize(), sf::Vector2f(125, 50));
}

TEST(WidgetGeometryTest, OriginNamesWhichPointOfTheWidgetLiesOnItsPosition)
{
    struct Case
    {
        sf::Vector2f origin;
        sf::Vector2f topLeft;
    };
    // The top left is the position less the origin times the size. For the middle, 300 - 0.5 * 100
    // = 250 and 10 - 0.5 * 40 = -10.
    const Case cases[] = {{{0, 0}, {300, 10}}, {{1, 0}, {200, 10}}, {{0.5f, 0.5f}, {250, -10}}, {{1, 1}, {200, -30}}};

    for (const Case& c : cases)
    {
        auto button = gui::BitmapButton::create();
        button->setPosition(300, 10);
        button->setSize(100, 40);
        button->setOrigin(c.origin.x, c.origin.y);
        // The origin shifts where the widget lies but not the position it reports.
        EXPECT_EQ(button->getPosition(), sf::Vector2f(300, 10));
        EXPECT_EQ(button->getAbsolutePosition(), c.topLeft) << c.origin.x << ", " << c.origin.y;
    }
}

TEST(WidgetGeometryTest, TopLevelPercentagesFollowTheWindowSize)
{
    gui::Gui gui;
    auto cover = gui::Picture::create();
    cover->setSize("100%", "50%");
    gui.add(cover);

    gui.handleEvent(resized(1280, 720));
    EXPECT_EQ(cover->getSize(), sf::Vector2f(1280, 360));
    // The view has to grow with the window, its centre at half the size, so that one unit stays
    // one pixel with the origin at the top left.
    EXPECT_EQ(gui.getView().getSize(), sf::Vector2f(1280, 720));
    EXPECT_EQ(gui.getView().getCenter(), sf::Vector2f(640, 360));

    gui.handleEvent(resized(1920, 1080));
    EXPECT_EQ(cover->getSize(), sf::Vector2f(1920, 540));
}

TEST(WidgetGeometryTest, HitTestingTakesTheLeftAndTopEdgeButNotTheRightAndBottom)
{
    auto group = gui::Group::create();
    group->setPosition(100, 100);
    auto button = gui::BitmapButton::create();
    button->setPosition(10, 20);
    button->setSize(50, 30);
    group->add(button);

    struct Case
    {
        sf::Vector2f point;
        bool hit;
    };
    // The button covers 110 to 160 by 120 to 150 in the coordinates of the group's position.
    // Points at exactly 160 or 150 miss, so two widgets side by side do not both claim their
    // shared edge.
    const Case cases[] = {{{110, 120}, true},  {{159.9f, 149.9f}, true}, {{160, 130}, false},
                          {{130, 150}, false}, {{109.9f, 130}, false},   {{130, 119.9f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(group->findWidgetAt(c.point) == button, c.hit) << c.point.x << ", " << c.point.y;
}

TEST(WidgetGeometryTest, TheTopmostVisibleWidgetIsFoundAndTransparentPicturesLetThrough)
{
    auto root = gui::Group::create();
    auto bottom = gui::BitmapButton::create();
    bottom->setSize(100, 100);
    auto middle = gui::BitmapButton::create();
    middle->setSize(100, 100);
    auto overlay = gui::Picture::create();
    overlay->setSize(100, 100);
    auto hiddenGroup = gui::Group::create();
    auto hiddenButton = gui::BitmapButton::create();
    hiddenButton->setSize(100, 100);
    hiddenGroup->add(hiddenButton);
    hiddenGroup->setVisible(false);

    // Widgets added later lie on top. The hidden group is topmost, yet it and the button in it are
    // passed over until it is shown; then the button is found, not the group.
    root->add(bottom);
    root->add(middle);
    root->add(overlay);
    root->add(hiddenGroup);

    EXPECT_EQ(root->findWidgetAt({50, 50}), overlay);
    overlay->setTransparent(true);
    EXPECT_EQ(root->findWidgetAt({50, 50}), middle);
    middle->setVisible(false);
    EXPECT_EQ(root->findWidgetAt({50, 50}), bottom);
    hiddenGroup->setVisible(true);
    EXPECT_EQ(root->findWidgetAt({50, 50}), hiddenButton);
}

TEST(ContainerTest, AddingMovesAWidgetAndRefusesLoops)
{
    auto first = gui::Group::create();
    auto second = gui::Group::create();
    auto inner = gui::Group::create();
    auto button = gui::BitmapButton::create();

    first->add(button, "play");
    EXPECT_EQ(button->getParent(), first.get());
    // Adding to a second container takes the widget out of the first and replaces its name.
    EXPECT_TRUE(second->add(button, "again"));
    EXPECT_TRUE(first->getWidgets().empty());
    EXPECT_EQ(button->getParent(), second.get());
    EXPECT_EQ(button->getWidgetName(), "again");

    second->add(inner);
    // The second group already holds the inner one, so this would make each the parent of the
    // other. A refused add leaves the tree as it was, which the count of two below confirms: the
    // button and the inner group.
    EXPECT_FALSE(inner->add(second));
    EXPECT_FALSE(inner->add(inner));
    EXPECT_FALSE(inner->add(nullptr));
    EXPECT_EQ(second->getWidgets().size(), 2u);

    EXPECT_EQ(second->get("again"), button);
    EXPECT_EQ(second->get<gui::BitmapButton>("again"), button);
    EXPECT_EQ(second->get(""), nullptr);

    EXPECT_TRUE(second->remove(button));
    EXPECT_FALSE(second->remove(button));
    EXPECT_EQ(button->getParent(), nullptr);
}

TEST(ContainerTest, ChildrenOutlivingTheirContainerNoLongerPointAtIt)
{
    // Held outside the block, so the button lives on when the group is destroyed at its end. The
    // group has to clear the parent pointer as it goes, or the absolute position would be worked
    // out through a dead parent. Without one it is the button's own 0, 0 instead of 40, 40.
    auto button = gui::BitmapButton::create();
    {
        auto group = gui::Group::create();
        group->setPosition(40, 40);
        group->add(button);
    }
    EXPECT_EQ(button->getParent(), nullptr);
    EXPECT_EQ(button->getAbsolutePosition(), sf::Vector2f(0, 0));
}

} // namespace

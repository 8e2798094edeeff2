/*
 * Feeds hand-made SFML events to a Gui that has no window and checks which widget reacts, what it
 * reports and what state remains. Each event goes into handleEvent, which finds the widget under
 * the mouse, updates its hover and pressed marks and lets it emit its signals; the tests count
 * those signals through handlers that write to local variables. Later tests change the widget tree
 * from inside such handlers, where widgets, groups and even the signal being emitted may go away
 * before the call returns. Most tests depend on the order of their events, since a release means
 * something only after a matching press.
 */
#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Picture.hpp"
#include "gui/Slider.hpp"

#include "support/GuiEvents.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace
{

// The button is not part of any Gui yet; the caller connects its handlers and adds it.
std::shared_ptr<gui::BitmapButton> makeButton(float x, float y, float width, float height)
{
    auto button = gui::BitmapButton::create();
    button->setPosition(x, y);
    button->setSize(width, height);
    return button;
}

// Moves first, as a real mouse would, so the widget is hovered and its enter handlers have run
// before the press arrives.
void click(gui::Gui& gui, int x, int y)
{
    gui.handleEvent(mouseMove(x, y));
    gui.handleEvent(mousePress(x, y));
    gui.handleEvent(mouseRelease(x, y));
}

// A sequence of events and the number of presses the button must have reported by its end.
struct PressCase
{
    const char* name;
    std::vector<sf::Event> events;
    int presses;
};

// Makes GoogleTest print the case's name instead of its bytes; it has to be in the same namespace
// as PressCase to be found.
void PrintTo(const PressCase& c, std::ostream* out)
{
    *out << c.name;
}

// The button lies at (100, 100) to (200, 150).
class ButtonPressTest : public ::testing::TestWithParam<PressCase>
{
};

// A press needs two things: the left button went down over the widget, and it came up over it.
// What the mouse did in between does not count.
TEST_P(ButtonPressTest, FiresOnlyWhenTheLeftButtonGoesUpOverTheButtonThatSawItGoDown)
{
    gui::Gui gui;
    auto button = makeButton(100, 100, 100, 50);
    int presses = 0;
    button->onPress.connect([&] { ++presses; });
    gui.add(button);

    for (const sf::Event& event : GetParam().events)
        gui.handleEvent(event);

    EXPECT_EQ(presses, GetParam().presses);
    // Holds for every sequence, including those that end outside the button or use the right mouse
    // button.
    EXPECT_FALSE(button->isDown());
}

// InsideOutside gives 0 because the release at (300, 300) misses the button. OutAndBackIn gives 1,
// since leaving does not forget the press. In ReleaseTwice the first release uses up the press, so
// the second finds none.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonPressTest,
    ::testing::Values(
        PressCase{"InsideInside", {mouseMove(150, 120), mousePress(150, 120), mouseRelease(150, 120)}, 1},
        PressCase{"WithoutAnyMove", {mousePress(150, 120), mouseRelease(160, 130)}, 1},
        PressCase{"InsideOutside", {mousePress(150, 120), mouseMove(300, 300), mouseRelease(300, 300)}, 0},
        PressCase{"OutsideInside", {mousePress(50, 50), mouseMove(150, 120), mouseRelease(150, 120)}, 0},
        PressCase{"OutAndBackIn",
                  {mousePress(150, 120), mouseMove(300, 300), mouseMove(150, 120), mouseRelease(150, 120)},
                  1},
        PressCase{"RightButton",
                  {mousePress(150, 120, sf::Mouse::Right), mouseRelease(150, 120, sf::Mouse::Right)},
                  0},
        PressCase{"TwoClicks",
                  {mousePress(150, 120), mouseRelease(150, 120), mousePress(110, 140), mouseRelease(110, 140)},
                  2},
        PressCase{"ReleaseTwice", {mousePress(150, 120), mouseRelease(150, 120), mouseRelease(150, 120)}, 1}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// The result tells the caller whether the event was meant for the GUI or is free for something
// else.
TEST(EventDispatchTest, ReportsWhetherAWidgetUsedTheEvent)
{
    gui::Gui gui;
    gui.add(makeButton(100, 100, 100, 50));

    EXPECT_TRUE(gui.handleEvent(mouseMove(150, 120)));
    EXPECT_TRUE(gui.handleEvent(mousePress(150, 120)));
    EXPECT_TRUE(gui.handleEvent(mouseRelease(150, 120)));
    // Moving off the button ends its hover, but no widget lies under the mouse, so the event
    // counts as unused.
    EXPECT_FALSE(gui.handleEvent(mouseMove(10, 10)));
    EXPECT_FALSE(gui.handleEvent(mousePress(10, 10)));
    // The mouse is over the button here, but a button has no use for the wheel.
    EXPECT_FALSE(gui.handleEvent(wheel(1, 150, 120)));
    // sf::Event holds a union, so the braces zero it before the type is set and no field is read
    // uninitialised.
    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    EXPECT_FALSE(gui.handleEvent(key));
}

// The buttons overlap from (50, 50) to (100, 100), so (75, 75) lies in both and must go to the one
// added last, while (25, 25) lies only in the lower one.
TEST(EventDispatchTest, OnlyTheTopmostWidgetUnderTheMouseIsPressed)
{
    gui::Gui gui;
    auto below = makeButton(0, 0, 100, 100);
    auto above = makeButton(50, 50, 100, 100);
    auto clearPicture = gui::Picture::create();
    clearPicture->setSize(300, 300);
    // The picture covers everything and is on top, but in this mode it lets the mouse through to
    // the buttons.
    clearPicture->setTransparent(true);
    int belowPresses = 0;
    int abovePresses = 0;
    below->onPress.connect([&] { ++belowPresses; });
    above->onPress.connect([&] { ++abovePresses; });
    gui.add(below);
    gui.add(above);
    gui.add(clearPicture);

    click(gui, 75, 75);
    click(gui, 25, 25);
    EXPECT_EQ(abovePresses, 1);
    EXPECT_EQ(belowPresses, 1);

    // An opaque picture on top takes the click for itself.
    clearPicture->setTransparent(false);
    // The same point as the first click; the count stays at 1 because the event ends at the
    // picture.
    click(gui, 75, 75);
    EXPECT_EQ(abovePresses, 1);
}

TEST(EventDispatchTest, WidgetsOfAHiddenGroupGetNoEvents)
{
    gui::Gui gui;
    auto group = gui::Group::create();
    // Positions inside a group are relative to it, so the button at (0, 0) covers x 100 to 150 on
    // the screen and (120, 20) hits it.
    group->setPosition(100, 0);
    auto button = makeButton(0, 0, 50, 50);
    int presses = 0;
    button->onPress.connect([&] { ++presses; });
    group->add(button);
    gui.add(group);

    click(gui, 120, 20);
    group->setVisible(false);
    click(gui, 120, 20);
    // Only the click made before hiding has counted; the button was never hidden itself, so its
    // parent's state must be respected.
    EXPECT_EQ(presses, 1);
}

TEST(EventDispatchTest, HoverIsEnteredOnceAndLeftWhenTheMouseMovesOffOrLeavesTheWindow)
{
    gui::Gui gui;
    auto first = makeButton(0, 0, 100, 100);
    auto second = makeButton(100, 0, 100, 100);
    int enters = 0;
    int leaves = 0;
    first->onMouseEnter.connect([&] { ++enters; });
    first->onMouseLeave.connect([&] { ++leaves; });
    gui.add(first);
    gui.add(second);

    gui.handleEvent(mouseMove(10, 10));
    // A second move within the same button must not count as entering again.
    gui.handleEvent(mouseMove(20, 20));
    EXPECT_TRUE(first->isHovered());
    EXPECT_EQ(enters, 1);

    // One move takes the hover from the first button and gives it to the second, so two neighbours
    // are not lit together.
    gui.handleEvent(mouseMove(150, 20));
    EXPECT_FALSE(first->isHovered());
    EXPECT_TRUE(second->isHovered());
    EXPECT_EQ(leaves, 1);

    // This event has no position, so the hover has to be ended without searching for a widget
    // under the mouse.
    sf::Event left{};
    left.type = sf::Event::MouseLeft;
    gui.handleEvent(left);
    EXPECT_FALSE(second->isHovered());
}

TEST(EventDispatchTest, ThePressedMarkIsClearedEverywhereOnEveryRelease)
{
    gui::Gui gui;
    auto group = gui::Group::create();
    auto first = makeButton(0, 0, 100, 100);
    auto second = makeButton(200, 0, 100, 100);
    int secondPresses = 0;
    second->onPress.connect([&] { ++secondPresses; });
    group->add(first);
    group->add(second);
    gui.add(group);

    // Pressed on the first button, moved to the second and back: the mark survives. The release
    // then happens over the second, which must clear the mark on the first although the mouse is
    // not there, even inside a group. The second reports nothing because it never saw the press.
    gui.handleEvent(mousePress(50, 50));
    gui.handleEvent(mouseMove(250, 50));
    gui.handleEvent(mouseMove(50, 50));
    EXPECT_TRUE(first->isDown());
    gui.handleEvent(mouseRelease(250, 50));
    gui.handleEvent(mouseMove(50, 50));
    EXPECT_FALSE(first->isDown());
    EXPECT_EQ(secondPresses, 0);
}

// Both buttons lie at the same place and share one counter, so 0 proves that the disabled one did
// not fire and that the click did not fall through to the one below.
TEST(EventDispatchTest, DisabledWidgetsCoverWhatIsBeneathButDoNotReact)
{
    gui::Gui gui;
    auto below = makeButton(0, 0, 100, 100);
    auto disabled = makeButton(0, 0, 100, 100);
    disabled->setEnabled(false);
    int presses = 0;
    below->onPress.connect([&] { ++presses; });
    disabled->onPress.connect([&] { ++presses; });
    gui.add(below);
    gui.add(disabled);

    click(gui, 50, 50);
    EXPECT_EQ(presses, 0);
}

// The design is 1920 x 1080; an 800 x 600 window shows it at 5/12 of its size
// between black bars 75 pixels high.
TEST(EventDispatchTest, WithAViewOfItsOwnTheMouseIsMappedThroughItsViewport)
{
    gui::Gui gui;
    // There is no window to ask, so this event tells the Gui how large its target is. The
    // viewport's fractions refer to that size.
    gui.handleEvent(resized(800, 600));
    sf::View view(sf::FloatRect(0, 0, 1920, 1080));
    // A viewport is given in fractions of the window. The scale is 800 / 1920 = 5/12, so 1080
    // units become 450 pixels, and the remaining 150 are split into 75 above and 75 below.
    view.setViewport(sf::FloatRect(0, 75.f / 600, 1, 450.f / 600));
    gui.setView(view);
    EXPECT_EQ(gui.getView().getSize(), sf::Vector2f(1920, 1080));

    auto button = makeButton(863, 450, 194, 96);
    int presses = 0;
    button->onPress.connect([&] { ++presses; });
    gui.add(button);

    // The button shows from (359.6, 262.5) to (440.4, 302.5).
    click(gui, 400, 282);
    EXPECT_EQ(presses, 1);
    // Where it would be without the view, and in the bar below.
    click(gui, 863 + 97, 450 + 48);
    // (590 - 75) * 12/5 = 1236 is below the design's 1080 units, so the bar hits nothing.
    click(gui, 400, 590);
    EXPECT_EQ(presses, 1);
    // Just inside the left edge: 361 * 12/5 = 866.4, past the button's 863, and (264 - 75) * 12/5
    // = 453.6, past its 450. Three pixels to the left, 358 * 12/5 = 859.2 misses it.
    gui.handleEvent(mouseMove(361, 264));
    EXPECT_TRUE(button->isHovered());
    gui.handleEvent(mouseMove(358, 264));
    EXPECT_FALSE(button->isHovered());
}

TEST(CheckBoxTest, SettingFromCodeReportsOnlyRealChangesToWhatIsConnected)
{
    auto checkBox = gui::CheckBox::create();
    // Set before anything is connected, so this change reaches no one and the list starts empty.
    checkBox->setChecked(true);
    EXPECT_TRUE(checkBox->isChecked());

    std::vector<bool> reported;
    checkBox->onChange.connect([&](bool checked) { reported.push_back(checked); });
    // Already checked, so nothing is reported; of the three calls only the step from true to false
    // counts.
    checkBox->setChecked(true);
    checkBox->setChecked(false);
    checkBox->setChecked(false);
    EXPECT_EQ(reported, std::vector<bool>({false}));
}

TEST(CheckBoxTest, AClickTogglesAndReportsTheNewState)
{
    gui::Gui gui;
    auto checkBox = gui::CheckBox::create();
    checkBox->setPosition(468, 8);
    checkBox->setSize(32, 32);
    std::vector<bool> reported;
    checkBox->onChange.connect([&](bool checked) { reported.push_back(checked); });
    gui.add(checkBox);

    click(gui, 480, 20);
    // The box covers x 468 to 499 and y 8 to 39, so this click is on its very last pixel and must
    // still toggle it.
    click(gui, 499, 39);
    // Pressed on the box but released beside it: no change.
    gui.handleEvent(mousePress(480, 20));
    gui.handleEvent(mouseRelease(600, 20));
    click(gui, 480, 20);

    EXPECT_EQ(reported, std::vector<bool>({true, false, true}));
    EXPECT_TRUE(checkBox->isChecked());
}

// The volume slider of the options screen: (200, 32), 0 to 100, step 1.
class SliderTest : public ::testing::Test
{
protected:
    // The range is 100 units over 200 pixels starting at x = 100, so a press on the track at x
    // gives (x - 100) / 2. The handler is connected after the range and step are set, so the list
    // holds only what a test itself causes.
    void SetUp() override
    {
        slider->setPosition(100, 100);
        slider->setSize(200, 32);
        slider->setMinimum(0);
        slider->setMaximum(100);
        slider->setStep(1);
        slider->onValueChange.connect([this](float value) { reported.push_back(value); });
        gui.add(slider);
    }

    gui::Gui gui;
    // Starts with a different range, so the tests also depend on setMaximum taking effect
    // afterwards.
    std::shared_ptr<gui::Slider> slider = gui::Slider::create(0, 10);
    std::vector<float> reported;
};

TEST_F(SliderTest, APressOnTheTrackMovesTheThumbThereAndDragsFollowTheMouseEvenOutside)
{
    // (146 - 100) / 2 = 23. The press on the track sets the value at once and also begins a drag.
    gui.handleEvent(mousePress(146, 110));
    EXPECT_FLOAT_EQ(slider->getValue(), 23);

    gui.handleEvent(mouseMove(246, 500));
    EXPECT_FLOAT_EQ(slider->getValue(), 73);
    // Far outside, the value stops at the end of the range. The y coordinate plays no part while
    // dragging.
    gui.handleEvent(mouseMove(900, 500));
    EXPECT_FLOAT_EQ(slider->getValue(), 100);
    gui.handleEvent(mouseMove(-50, 0));
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
    gui.handleEvent(mouseMove(246, 0));
    gui.handleEvent(mouseRelease(246, 0));

    // Released: moving over the slider changes nothing any more.
    gui.handleEvent(mouseMove(120, 110));
    EXPECT_FLOAT_EQ(slider->getValue(), 73);
    // One entry for each change: neither the release nor the later move adds one.
    EXPECT_EQ(reported, std::vector<float>({23, 73, 100, 0, 73}));
}

TEST_F(SliderTest, WhileDraggedNoOtherWidgetLightsUpAndTheOneUnderTheMouseDoesAfterTheRelease)
{
    auto button = makeButton(100, 200, 100, 50);
    gui.add(button);

    gui.handleEvent(mouseMove(146, 110));
    gui.handleEvent(mousePress(146, 110));
    // The mouse is over the button now, but the slider keeps the hover for as long as it is
    // dragged.
    gui.handleEvent(mouseMove(150, 220));
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(slider->isHovered());

    // No move follows, so the release itself must look up what lies under the mouse and pass the
    // hover on.
    gui.handleEvent(mouseRelease(150, 220));
    EXPECT_TRUE(button->isHovered());
    EXPECT_FALSE(slider->isHovered());
}

// The distance between mouse and thumb centre at the press is kept for the whole drag.
TEST_F(SliderTest, GrabbingTheThumbDoesNotMakeItJump)
{
    slider->setValue(50);
    reported.clear();
    // The thumb is 16 wide around x = 200.
    gui.handleEvent(mousePress(205, 110));
    EXPECT_FLOAT_EQ(slider->getValue(), 50);
    // Pressed 5 pixels right of the centre, so the centre follows to 225 - 5 = 220 and the value
    // is (220 - 100) / 2 = 60. Without that distance it would be 62.5 before snapping.
    gui.handleEvent(mouseMove(225, 110));
    EXPECT_FLOAT_EQ(slider->getValue(), 60);
    gui.handleEvent(mouseRelease(225, 110));
    EXPECT_EQ(reported, std::vector<float>({60}));
}

// From 98 the notches lead to 99, 100, 100 and 99. The third changes nothing and is not reported,
// but the slider still counts it as used.
TEST_F(SliderTest, OneWheelNotchIsOneStepUpwardsIncreasingAndStaysInRange)
{
    slider->setValue(98);
    reported.clear();
    EXPECT_TRUE(gui.handleEvent(wheel(1, 150, 110)));
    EXPECT_TRUE(gui.handleEvent(wheel(1, 150, 110)));
    EXPECT_TRUE(gui.handleEvent(wheel(1, 150, 110)));
    EXPECT_TRUE(gui.handleEvent(wheel(-1, 150, 110)));
    EXPECT_FLOAT_EQ(slider->getValue(), 99);
    EXPECT_EQ(reported, std::vector<float>({99, 100, 99}));

    slider->setChangeValueOnScroll(false);
    // With scrolling turned off the event is reported as unused, so the caller may scroll
    // something else with it.
    EXPECT_FALSE(gui.handleEvent(wheel(1, 150, 110)));
    EXPECT_FLOAT_EQ(slider->getValue(), 99);

    // The old wheel event that SFML sends alongside is not a second notch.
    slider->setChangeValueOnScroll(true);
    sf::Event oldWheel{};
    oldWheel.type = sf::Event::MouseWheelMoved;
    oldWheel.mouseWheel = {1, 150, 110};
    gui.handleEvent(oldWheel);
    EXPECT_FLOAT_EQ(slider->getValue(), 99);
}

TEST_F(SliderTest, ValuesSnapToTheStepAndStayInRange)
{
    struct Case
    {
        float step;
        float set;
        float expected;
    };
    // A step of 5 takes 73 to 75 and 72 to 70, and a step of 0 means no snapping. With a step of
    // 30 both 95 and 80 go to 90, the nearest multiple. The last case depends on the one before
    // it: NaN is ignored, so the value stays at the 90 already set.
    const Case cases[] = {{1, 72.6f, 73},   {1, 72.4f, 72},  {5, 73, 75},  {5, 72, 70},      {1, 250, 100},
                          {1, -3, 0},       {0, 33.3f, 33.3f}, {30, 95, 90}, {30, 80, 90},  {1, std::nanf(""), 90}};
    for (const Case& c : cases)
    {
        // The step is set first, because setValue snaps to whichever step is in force.
        slider->setStep(c.step);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expected) << "step " << c.step << ", set " << c.set;
    }
}

TEST_F(SliderTest, ReportsOnlyChangesAndKeepsTheRangeSound)
{
    slider->setValue(40);
    slider->setValue(40);
    // 40.2 snaps back to 40, which is the current value, so it is no change.
    slider->setValue(40.2f);
    EXPECT_EQ(reported, std::vector<float>({40}));

    // A settings volume above the maximum shows the slider at the maximum.
    slider->setValue(150);
    EXPECT_FLOAT_EQ(slider->getValue(), 100);

    // Lowering the maximum pulls the value down from 100 to 30. Raising the minimum to 50, above
    // that maximum, then pushes both the maximum and the value up to 50, so the range never turns
    // upside down.
    slider->setMaximum(30);
    EXPECT_FLOAT_EQ(slider->getValue(), 30);
    slider->setMinimum(50);
    EXPECT_FLOAT_EQ(slider->getMaximum(), 50);
    EXPECT_FLOAT_EQ(slider->getValue(), 50);
}

// Every menu button empties the GUI from its own press handler and builds the
// next screen, often with a button at the same place.
TEST(ClearDuringDispatchTest, AButtonThatEmptiesTheGuiFromItsOwnHandlerIsSafe)
{
    gui::Gui gui;
    int nextScreenPresses = 0;
    int firstScreenPresses = 0;
    {
        // Local to this block, so afterwards the test holds no reference and removal from the Gui
        // may drop the last lasting one while the button's handler is still running.
        auto button = makeButton(863, 450, 194, 96);
        button->onPress.connect([&] {
            ++firstScreenPresses;
            // The handler goes on using its captures after this call, so the running function must
            // outlive the button's removal.
            gui.removeAllWidgets();
            auto next = makeButton(863, 450, 194, 96);
            next->onPress.connect([&] { ++nextScreenPresses; });
            gui.add(next);
        });
        gui.add(button);
    }

    click(gui, 900, 500);
    EXPECT_EQ(firstScreenPresses, 1);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(gui.getWidgets().size(), 1u);
    auto next = std::dynamic_pointer_cast<gui::BitmapButton>(gui.getWidgets().front());
    ASSERT_NE(next, nullptr);
    // The new button was never pressed: the release that built it is no click of its.
    EXPECT_FALSE(next->isDown());
    EXPECT_EQ(nextScreenPresses, 0);

    // The mouse has not moved, so the next click starts fresh on the new button.
    gui.handleEvent(mousePress(900, 500));
    gui.handleEvent(mouseRelease(900, 500));
    EXPECT_EQ(nextScreenPresses, 1);
    EXPECT_EQ(firstScreenPresses, 1);
}

// Does the same for the other signals that are emitted in the middle of event handling: toggling,
// dragging and entering.
TEST(ClearDuringDispatchTest, ClearingFromCheckBoxSliderAndHoverHandlersIsSafe)
{
    gui::Gui gui;
    auto group = gui::Group::create();
    auto checkBox = gui::CheckBox::create();
    checkBox->setSize(32, 32);
    auto slider = gui::Slider::create(0, 100);
    slider->setPosition(0, 100);
    slider->setSize(200, 32);
    auto button = makeButton(0, 200, 100, 50);
    int calls = 0;
    checkBox->onChange.connect([&](bool) { ++calls, gui.removeAllWidgets(); });
    slider->onValueChange.connect([&](float) { ++calls, gui.removeAllWidgets(); });
    button->onMouseEnter.connect([&] { ++calls, gui.removeAllWidgets(); });
    // Weak references do not keep the widgets alive, so they show at the end whether anything
    // still holds on to them.
    std::weak_ptr<gui::CheckBox> checkBoxAlive = checkBox;
    std::weak_ptr<gui::Slider> sliderAlive = slider;

    // Called before each part, because the handler run in the part before has emptied the GUI.
    auto build = [&] {
        group->add(checkBox);
        group->add(slider);
        group->add(button);
        gui.add(group);
    };

    build();
    click(gui, 10, 10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gui.getWidgets().empty());

    // A drag whose first change clears the GUI gets no further moves.
    build();
    // The press sets (50 - 0) / 2 = 25, and its report removes the slider. The moves to 150 and
    // 180 would give 75 and 90, so a value of 25 and a single new call show that the drag ended
    // there.
    gui.handleEvent(mousePress(50, 110));
    gui.handleEvent(mouseMove(150, 110));
    gui.handleEvent(mouseMove(180, 110));
    gui.handleEvent(mouseRelease(180, 110));
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(slider->getValue(), 25);

    build();
    // Entering the button removes it at once, so it must not be left marked as hovered when the
    // handler returns.
    gui.handleEvent(mouseMove(50, 220));
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(button->isHovered());

    // Released by the GUI and the group, only the test's own references remain.
    group.reset();
    checkBox.reset();
    slider.reset();
    // Expired means that no drag, hover or press record inside the GUI kept a widget alive after
    // its removal.
    EXPECT_TRUE(checkBoxAlive.expired());
    EXPECT_TRUE(sliderAlive.expired());
}

// Removal through the group must clear the same marks as removal through the Gui, and do so at
// once instead of at the next event.
TEST(ClearDuringDispatchTest, ARemovedWidgetKeepsNoHoverOrPressedMarkAndGetsNoEvents)
{
    gui::Gui gui;
    auto group = gui::Group::create();
    auto button = makeButton(0, 0, 100, 100);
    int presses = 0;
    int enters = 0;
    button->onPress.connect([&] { ++presses; });
    button->onMouseEnter.connect([&] { ++enters; });
    group->add(button);
    gui.add(group);

    gui.handleEvent(mouseMove(50, 50));
    gui.handleEvent(mousePress(50, 50));
    ASSERT_TRUE(button->isDown());

    // Taken out of a nested group behind the GUI's back, but kept alive here.
    group->remove(button);
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(button->isDown());
    gui.handleEvent(mouseRelease(50, 50));
    // The mouse is over the button's former place, but enters stays at 1 since the button is no
    // longer in the tree.
    gui.handleEvent(mouseMove(60, 60));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(enters, 1);

    // Put back, it starts from nothing.
    group->add(button);
    gui.handleEvent(mouseRelease(50, 50));
    EXPECT_EQ(presses, 0);
    // The hover was forgotten on removal, so this counts as a fresh entry and makes the second
    // one.
    gui.handleEvent(mouseMove(50, 50));
    EXPECT_EQ(enters, 2);
}

// The test's own reference keeps the button alive after clearing, so its marks, focus and parent
// can still be read.
TEST(ClearDuringDispatchTest, ClearingForgetsHoverAndPressBeforeTheWidgetsGo)
{
    gui::Gui gui;
    auto button = makeButton(0, 0, 100, 100);
    gui.add(button);
    gui.handleEvent(mouseMove(50, 50));
    gui.handleEvent(mousePress(50, 50));
    ASSERT_TRUE(button->isDown());

    gui.removeAllWidgets();
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(button->isFocused());
    // A parent left set here would point to a container the button no longer belongs to.
    EXPECT_EQ(button->getParent(), nullptr);
}

// Handlers run in the order they were connected, and emit must cope with the signal being
// destroyed by one of them.
TEST(SignalTest, HandlersCanDisconnectAndAHandlerMayDestroyTheSignal)
{
    auto owner = std::make_unique<gui::Signal<int>>();
    std::vector<int> seen;
    owner->connect([&](int value) { seen.push_back(value); });
    owner->connect([&](int value) {
        seen.push_back(value * 10);
        // Destroys the signal while it is emitting, and with it the signal's hold on this handler.
        // emit may not touch its own members after this returns.
        owner.reset();
    });
    // A null handler is refused with id 0, so 0 can stand for no connection and emit never calls
    // an empty function.
    EXPECT_EQ(owner->connect(nullptr), 0u);

    owner->emit(2);
    EXPECT_EQ(owner, nullptr);
    // The first handler adds 2 and the second 2 * 10 = 20, which also shows that the first ran
    // before the signal went away.
    EXPECT_EQ(seen, std::vector<int>({2, 20}));

    gui::Signal<> plain;
    int calls = 0;
    unsigned id = plain.connect([&] { ++calls; });
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(plain.disconnect(id));
    // The id is used up by the first call, so disconnecting twice is harmless and only reports
    // that nothing was found.
    EXPECT_FALSE(plain.disconnect(id));
    plain.emit();
    EXPECT_EQ(calls, 0);
}

} // namespace

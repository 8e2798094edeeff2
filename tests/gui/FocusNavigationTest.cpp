/*
 * Checks how the focus travels between the controls of a gui::Gui, by calls such as moveFocus and
 * pressFocused and by mouse events fed to handleEvent. The fixture lays out a fixed screen, and
 * the tests read back which widget holds the focus and what the widgets' signals reported. No
 * window is opened: the events are built by helpers and handed straight to the Gui. Expected
 * targets follow from the coordinates and from the order of the add calls, so a change to either
 * in SetUp changes the right answers.
 */
#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Slider.hpp"
#include "support/GuiEvents.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The position is relative to whatever container the button is later added to; the caller does the
// adding. The default size of 100 by 50 is what the mouse coordinates further down count on.
std::shared_ptr<gui::BitmapButton> makeButton(float x, float y, float width = 100, float height = 50)
{
    auto button = gui::BitmapButton::create();
    button->setPosition(x, y);
    button->setSize(width, height);
    return button;
}

// A menu column of three buttons, a row of two beside a slider, and a
// checkbox far off to the side, below and right of everything.
class FocusNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The column covers x 100 to 200, with buttons at y 100, 200 and 300. The order of adding
        // matters as much as the places, since Up and Down fall back to it.
        for (float y : {100.f, 200.f, 300.f})
        {
            column.push_back(makeButton(100, y));
            gui.add(column.back());
        }
        row = gui::Group::create();
        row->setPosition(0, 400);
        row->setSize(800, 100);
        // Inside the row, y 0 is y 400 on the screen, so this button covers 100 to 200 by 400 to
        // 450, straight under the column.
        left = makeButton(100, 0);
        right = makeButton(300, 0);
        slider = gui::Slider::create(0, 10);
        // On the screen the slider covers 500 to 700 by 410 to 440. Being wider than tall it takes
        // Left and Right for itself, which the tests of arrows rely on.
        slider->setPosition(500, 10);
        slider->setSize(200, 30);
        slider->setValue(5);
        row->add(left);
        row->add(right);
        row->add(slider);
        gui.add(row);
        checkBox = gui::CheckBox::create();
        checkBox->setPosition(900, 700);
        checkBox->setSize(30, 30);
        gui.add(checkBox);
    }

    gui::Gui gui;
    std::vector<std::shared_ptr<gui::BitmapButton>> column;
    std::shared_ptr<gui::Group> row;
    std::shared_ptr<gui::BitmapButton> left;
    std::shared_ptr<gui::BitmapButton> right;
    std::shared_ptr<gui::Slider> slider;
    std::shared_ptr<gui::CheckBox> checkBox;
};

} // namespace

TEST_F(FocusNavigationTest, TheFirstControlTakesTheFocusSkippingWhatIsHiddenDisabledOrNoControl)
{
    auto title = gui::Label::create("Title");
    // The button in here is itself visible and enabled; it has to be passed over because its group
    // is hidden.
    auto hiddenGroup = gui::Group::create();
    hiddenGroup->add(makeButton(0, 0));
    hiddenGroup->setVisible(false);
    auto disabled = makeButton(0, 0);
    disabled->setEnabled(false);

    // A Gui of its own, because in the fixture's one the first column button would take the focus
    // before these widgets came into question.
    gui::Gui other;
    other.add(title);
    other.add(hiddenGroup);
    other.add(disabled);
    auto first = makeButton(0, 60);
    other.add(first);
    other.focusFirst();
    EXPECT_EQ(other.getFocusedWidget(), first);
    EXPECT_TRUE(first->isFocused());

    // Nothing to focus: none, and moving or pressing does nothing.
    gui::Gui empty;
    empty.add(gui::Label::create("Only text"));
    empty.focusFirst();
    EXPECT_EQ(empty.getFocusedWidget(), nullptr);
    EXPECT_FALSE(empty.moveFocus(gui::FocusDirection::Down));
    EXPECT_FALSE(empty.pressFocused());
}

TEST_F(FocusNavigationTest, ArrowsFollowColumnsAndRowsAndUpDownFallBackToTheOrderAdded)
{
    struct Step
    {
        gui::FocusDirection direction;
        std::shared_ptr<gui::Widget> expected;
        const char* what;
    };
    gui.focusFirst();
    // One continuous walk: a step starts where the one before it left the focus, so rows cannot be
    // reordered or dropped alone. The checkbox starts at x 900, clear of the slider's 500 to 700,
    // which is why Down reaches it by order of adding and not by place.
    const Step steps[] = {
        {gui::FocusDirection::Up, column[0], "nothing above the first"},
        {gui::FocusDirection::Down, column[1], "down the column"},
        {gui::FocusDirection::Down, column[2], "down the column again"},
        {gui::FocusDirection::Left, column[2], "nothing beside it"},
        {gui::FocusDirection::Down, left, "the row's button under the column"},
        {gui::FocusDirection::Right, right, "along the row"},
        {gui::FocusDirection::Right, slider, "on to the slider"},
        {gui::FocusDirection::Down, checkBox, "nothing below: the next added"},
        {gui::FocusDirection::Down, checkBox, "nothing after the last"},
        {gui::FocusDirection::Up, slider, "nothing above: the one added before"},
        {gui::FocusDirection::Up, right, "again"},
        {gui::FocusDirection::Up, left, "and again"},
        {gui::FocusDirection::Up, column[2], "back into the column"},
    };
    for (const Step& step : steps)
    {
        // The result is not checked here, since some steps are meant to leave the focus where it
        // is.
        gui.moveFocus(step.direction);
        EXPECT_EQ(gui.getFocusedWidget(), step.expected) << step.what;
        EXPECT_TRUE(step.expected->isFocused()) << step.what;
    }
}

TEST_F(FocusNavigationTest, AFocusedSliderStepsAlongItsAxisAndLetsTheOtherAxisMoveOn)
{
    std::vector<float> reports;
    slider->onValueChange.connect([&](float value) { reports.push_back(value); });
    gui.setFocusedWidget(slider);

    // Starting from 5, the steps give 6, 5 and 4. True here means the key was used, not that the
    // focus moved.
    EXPECT_TRUE(gui.moveFocus(gui::FocusDirection::Right));
    EXPECT_TRUE(gui.moveFocus(gui::FocusDirection::Left));
    EXPECT_TRUE(gui.moveFocus(gui::FocusDirection::Left));
    EXPECT_EQ(reports, (std::vector<float>{6, 5, 4}));
    EXPECT_EQ(gui.getFocusedWidget(), slider);

    // At the end of its range a step changes nothing and the focus stays.
    slider->setValue(0);
    // Cleared after setValue, so that nothing reported for setting the value counts as a report of
    // the step.
    reports.clear();
    EXPECT_TRUE(gui.moveFocus(gui::FocusDirection::Left));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(gui.getFocusedWidget(), slider);

    // Up is across the slider's axis, so it leaves the slider. No control lies above it, and the
    // one added before it is the right button.
    gui.moveFocus(gui::FocusDirection::Up);
    EXPECT_EQ(gui.getFocusedWidget(), right);
}

TEST_F(FocusNavigationTest, PressingTheFocusFiresAButtonAndTogglesACheckBox)
{
    int presses = 0;
    column[1]->onPress.connect([&] { ++presses; });
    std::vector<bool> changes;
    checkBox->onChange.connect([&](bool checked) { changes.push_back(checked); });

    gui.setFocusedWidget(column[1]);
    EXPECT_TRUE(gui.pressFocused());
    EXPECT_EQ(presses, 1);

    gui.setFocusedWidget(checkBox);
    gui.pressFocused();
    gui.pressFocused();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // A disabled control takes no press.
    column[1]->setEnabled(false);
    gui.setFocusedWidget(column[1]);
    EXPECT_FALSE(gui.pressFocused());
    EXPECT_EQ(presses, 1);
}

TEST_F(FocusNavigationTest, TheMouseTakesTheFocusToWhatItHoversAndKeysTakeTheHoverAway)
{
    gui.focusFirst();
    // The point lies in the third button, which covers y 300 to 350.
    gui.handleEvent(mouseMove(150, 325));
    EXPECT_EQ(gui.getFocusedWidget(), column[2]);
    EXPECT_TRUE(column[2]->isHovered());
    EXPECT_FALSE(column[0]->isFocused());

    // Off every control the focus stays where it was.
    gui.handleEvent(mouseMove(600, 50));
    EXPECT_EQ(gui.getFocusedWidget(), column[2]);

    // Back onto the button first, so that there is a hover for the key to take away. The pointer
    // then stays put while the focus goes up.
    gui.handleEvent(mouseMove(150, 325));
    gui.moveFocus(gui::FocusDirection::Up);
    EXPECT_EQ(gui.getFocusedWidget(), column[1]);
    EXPECT_FALSE(column[2]->isHovered());
}

TEST_F(FocusNavigationTest, APressThatEmptiesTheTreeLeavesNoFocusBehind)
{
    column[0]->onPress.connect([this] { gui.removeAllWidgets(); });
    gui.focusFirst();
    // A pointer of its own keeps the button alive after the tree has let go of it, so its focus
    // flag can still be read.
    auto pressed = column[0];
    EXPECT_TRUE(gui.pressFocused());
    EXPECT_TRUE(gui.getWidgets().empty());
    EXPECT_EQ(gui.getFocusedWidget(), nullptr);
    EXPECT_FALSE(pressed->isFocused());
    EXPECT_FALSE(gui.moveFocus(gui::FocusDirection::Down));
}

TEST_F(FocusNavigationTest, AFocusHiddenWithItsGroupMovesOnFromTheFirstControl)
{
    gui.setFocusedWidget(right);
    row->setVisible(false);
    EXPECT_FALSE(gui.pressFocused());
    // With the old focus out of sight, Down does not search from its place but starts over at the
    // first control.
    gui.moveFocus(gui::FocusDirection::Down);
    EXPECT_EQ(gui.getFocusedWidget(), column[0]);
}

TEST_F(FocusNavigationTest, ADraggedSliderKeepsTheFocusWhereverTheMouseGoes)
{
    // The point is the middle of the slider, so the press starts a drag and gives it the focus.
    gui.handleEvent(mousePress(600, 425));
    ASSERT_EQ(gui.getFocusedWidget(), slider);
    // This is over the left button, which would take the focus on a plain hover. The move after
    // the release shows that it does so again once the drag has ended.
    gui.handleEvent(mouseMove(150, 425));
    EXPECT_EQ(gui.getFocusedWidget(), slider);
    gui.handleEvent(mouseRelease(150, 425));
    gui.handleEvent(mouseMove(151, 425));
    EXPECT_EQ(gui.getFocusedWidget(), left);
}

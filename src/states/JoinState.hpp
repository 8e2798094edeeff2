#pragma once

#include "simulation/Match.hpp"
#include "states/GameState.hpp"
#include "states/ScreenId.hpp"

#include <array>
#include <memory>

namespace gui
{
class BitmapButton;
class Label;
} // namespace gui

// Where the players take their seats before a match: a panel per seat with
// its character and controls. A player joins with the seat's dash key and
// leaves by holding it or with Backspace (the last to join leaves first);
// Return starts once anyone has joined. The settings' player count is the
// seats shown joined on entry, and the count that starts is kept.
class JoinState : public GameState
{
public:
    // Holding a joined seat's dash key this long leaves the seat.
    static constexpr float leaveHold = 0.8f;

    bool init(const ScreenContext& context) override;
    void update(float deltaTime) override;
    bool handleEvent(const sf::Event& event) override;
    // A pad's A is its claim on a seat, never a start; its Start starts the
    // match only once a pad has a seat.
    bool handleGamepad(const MenuInput::Press& press) override;
    bool menuCommand(MenuCommand command) override;

    // Every way into a seat comes here: a dash key now; a gamepad's claim or
    // "Add bot" give the seat their own kind. False for a seat the level has
    // no player for, or one already taken.
    bool takeSeat(unsigned seat, SeatKind kind);
    void leaveSeat(unsigned seat);
    // "Add bot" on an empty seat adds an Easy bot; on a bot's seat it makes
    // the bot harder, and after Hard gives the seat up.
    void cycleBot(unsigned seat);
    // Starts the match among the seats taken; false when none is.
    bool startMatch();

    // The screen the match is played on, which Return leads to.
    ScreenId matchScreen = ScreenId::Play;

    Match::Seats seats{};
    // Seats in the order they were taken, for Backspace.
    std::array<unsigned, Match::seatCount> joinOrder{};
    unsigned joined = 0;
    unsigned joinedOnEntry = 0;
    // How long each seat's dash key has been held since it went down while
    // the seat was taken; keyUp while it is up, heldSinceJoining while the
    // press that joined (or left) is still held.
    static constexpr float keyUp = -1;
    static constexpr float heldSinceJoining = -2;
    std::array<float, Match::seatCount> dashHeld{};

private:
    bool seatExists(unsigned seat) const;
    int seatOfDashKey(int key) const;
    void showSeat(unsigned seat);

    struct Panel
    {
        std::shared_ptr<gui::Label> state;
        std::shared_ptr<gui::Label> veil;
        std::shared_ptr<gui::BitmapButton> botButton;
    };
    std::array<Panel, Match::seatCount> panels{};
    std::shared_ptr<gui::Label> startHint;
};

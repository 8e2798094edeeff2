#pragma once

#include "states/GameState.hpp"

#include <memory>
#include <string>

namespace gui
{
class Label;
}

// Online play's first screen: Host on a port, or Join a machine by its
// address and port, both typed in the one field.
class OnlineState : public GameState
{
public:
    bool init(const ScreenContext& context) override;
    // Typing edits the address; Back returns to the main menu.
    bool handleEvent(const sf::Event& event) override;
    bool menuCommand(MenuCommand command) override;
    bool isStill() const override;

    // Hosts on the field's port, or joins the field's machine; on success
    // the lobby follows, else the problem shows.
    void host();
    void join();

    // HOST:PORT as typed; the host takes its port alone.
    std::string address = "127.0.0.1:47600";

private:
    void showAddress();

    std::shared_ptr<gui::Label> addressLabel;
    std::shared_ptr<gui::Label> problemLabel;
};

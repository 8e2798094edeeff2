/*
 * Edits one address string and turns it into a match, hosted or joined. Typed characters reach
 * handleEvent, which changes the string and shows it through showAddress. Host and Join read the
 * port with portOf and pass it to the online match with the player setting and the map's hash.
 * Success replaces the screen with the lobby; failure leaves the player here with the reason in
 * problemLabel.
 */
#include "states/OnlineState.hpp"

#include "core/DesignSize.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "input/SettingsManager.hpp"
#include "net/NetMatch.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "simulation/GameSession.hpp"
#include "states/GameStateManager.hpp"
#include "states/OnlineLabels.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"

#include <SFML/Window/Event.hpp>

namespace
{
constexpr float centreX = designWidth / 2.f;
const sf::Vector2f buttonSize(320, 84);
constexpr std::size_t longestAddress = 64;

// The port after the last colon, or the game's own.
std::uint16_t portOf(const std::string& address, bool& valid)
{
    const std::size_t colon = address.rfind(':');
    valid = true;
    if (colon == std::string::npos)
        return NetLink::defaultPort;
    const std::string digits = address.substr(colon + 1);
    // The order matters: std::stoul throws on text without digits, so it runs only after the
    // earlier tests pass. Five digits at most keep the number small enough to convert; 70000 gets
    // that far and fails the range.
    valid = !digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos &&
            std::stoul(digits) >= 1 && std::stoul(digits) <= 65535;
    return valid ? static_cast<std::uint16_t>(std::stoul(digits)) : 0;
}
} // namespace

bool OnlineState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    for (const auto& object : context->gameObjectManager->objects)
    {
        if (object->type & ObjectType::Menu)
            object->setActive(true);
    }
    auto& gui = *context->gui;
    gui.removeAllWidgets();
    auto& sounds = *context->soundManager;
    gui.add(createOnlineLabel("Online: type the host's address and port, then Join; or Host on the port", 36,
                              centreX, 330),
            "");
    addressLabel = createOnlineLabel("", 48, centreX, 420);
    gui.add(addressLabel, "");
    problemLabel = createOnlineLabel("", 30, centreX, 510);
    gui.add(problemLabel, "");
    gui.add(createTextButton("Host", {centreX - buttonSize.x - 20, 600}, buttonSize, sounds, [this] { host(); }), "");
    gui.add(createTextButton("Join", {centreX + 20, 600}, buttonSize, sounds, [this] { join(); }), "");
    gui.add(createTextButton("Back", {centreX - buttonSize.x / 2, 740}, buttonSize, sounds,
                             [this] { backToMainMenu(); }),
            "");
    gui.focusFirst();
    showAddress();
    return true;
}

void OnlineState::showAddress()
{
    // The underscore stands for the cursor and is not part of the address.
    if (addressLabel)
        addressLabel->setText(address + "_");
}

bool OnlineState::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::TextEntered)
    {
        const sf::Uint32 typed = event.text.unicode;
        // Backspace on an empty address falls through to the next test, which refuses it as a
        // control character. That test takes the codes 33 to 126, so spaces and letters outside
        // ASCII are dropped.
        if (typed == '\b' && !address.empty())
            address.pop_back();
        else if (typed > ' ' && typed < 127 && address.size() < longestAddress)
            address.push_back(static_cast<char>(typed));
        showAddress();
        return true;
    }
    return GameState::handleEvent(event);
}

bool OnlineState::menuCommand(MenuCommand command)
{
    return command == MenuCommand::Back ? backToMainMenu() : GameState::menuCommand(command);
}

bool OnlineState::isStill() const
{
    return true;
}

void OnlineState::host()
{
    bool valid = false;
    const std::uint16_t port = portOf(address, valid);
    // Prepared for a bad port. The match is asked only when the port is valid, and gets this
    // string to replace with its own reason.
    std::string problem = "\"" + address + "\" has no port (1 to 65535) after its colon";
    if (valid && context->online->host(port, context->settingsManager->getNetPlayers(), context->session->mapHash,
                                       problem))
    {
        context->gameStateManager->replace(ScreenId::Lobby);
        return;
    }
    problemLabel->setText("Couldn't host: " + problem);
}

void OnlineState::join()
{
    bool valid = false;
    const std::uint16_t port = portOf(address, valid);
    // Without a colon, rfind gives npos and substr takes the whole text, so a bare name joins on
    // the default port. ":47600" leaves an empty host, which is refused below.
    const std::string host = address.substr(0, address.rfind(':'));
    std::string problem = host.empty() ? "there is no address to join"
                                       : "\"" + address + "\" has no port (1 to 65535) after its colon";
    if (valid && !host.empty() &&
        context->online->join(host, port, context->settingsManager->getNetPlayers(), context->session->mapHash,
                              problem))
    {
        context->gameStateManager->replace(ScreenId::Lobby);
        return;
    }
    problemLabel->setText("Couldn't join: " + problem);
}

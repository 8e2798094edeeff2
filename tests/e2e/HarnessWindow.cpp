// A stand-in for the game that the harness tests drive: a window titled
// "Ostrel" filled with one colour, which reports on its standard output what
// reaches it and polls the keyboard as the game does.
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Context.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <iostream>

int main()
{
    // Kept to the end, as the game does, so the graphics driver stays loaded.
    static sf::Context* const processContext = new sf::Context();
    (void)processContext;

    sf::RenderWindow window(sf::VideoMode(320, 240, 32), "Ostrel", sf::Style::Default);
    window.setFramerateLimit(60);
    bool spaceWasHeld = false;
    while (window.isOpen())
    {
        sf::Event event;
        while (window.pollEvent(event))
        {
            switch (event.type)
            {
            case sf::Event::Closed:
                std::cout << "closed" << std::endl;
                window.close();
                break;
            case sf::Event::MouseButtonPressed:
                std::cout << "press " << event.mouseButton.button << " " << event.mouseButton.x << " "
                          << event.mouseButton.y << std::endl;
                break;
            case sf::Event::MouseButtonReleased:
                std::cout << "release " << event.mouseButton.button << " " << event.mouseButton.x << " "
                          << event.mouseButton.y << std::endl;
                break;
            case sf::Event::MouseWheelScrolled:
                std::cout << "wheel " << event.mouseWheelScroll.delta << std::endl;
                break;
            default:
                break;
            }
        }
        bool spaceHeld = sf::Keyboard::isKeyPressed(sf::Keyboard::Space);
        if (spaceHeld && !spaceWasHeld)
            std::cout << "space held" << std::endl;
        spaceWasHeld = spaceHeld;

        window.clear(sf::Color(200, 40, 20));
        window.display();
    }
    return 0;
}

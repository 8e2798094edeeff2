#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class GameTree;
class XvfbDisplay;

// The real executable of a GameTree, running on an XvfbDisplay: bin/ is its
// working directory, its standard output and error go to files of its own in
// the tree ("stdout.txt" and "stderr.txt" for the first game on a tree,
// "stdout-2.txt" and so on after it), and its audio goes to the tree's WAV
// file. The destructor kills it if it is
// still running. Coordinates are window coordinates; key names are X keysym
// names as xdotool takes them ("w", "space", "Escape", "Shift_L", "Up").
// Throws std::runtime_error when the game cannot be started or its window
// does not appear in time.
class GameProcess
{
public:
    // With the command-line arguments, when any.
    GameProcess(const GameTree& tree, const XvfbDisplay& display, const std::vector<std::string>& arguments = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const;
    bool isRunning();

    // Waits for the game's window, moves it to (0, 0) and gives it the
    // keyboard focus; returns its id. Call again after the game re-creates
    // its window.
    unsigned long findWindow(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Waits for the game's window and leaves it where the game put it;
    // returns its id.
    unsigned long waitForWindow(std::chrono::milliseconds limit = std::chrono::seconds(30));
    unsigned long window() const;
    // Every top-level window that is shown on the display.
    std::vector<unsigned long> visibleWindows() const;
    std::string windowTitle() const;
    sf::Vector2i windowPosition() const;
    sf::Vector2u windowSize() const;
    // What a player dragging the window's edge, or a window manager, does.
    void resizeWindow(unsigned width, unsigned height);

    // Keys are held for a few frames, since the game polls the keyboard.
    void pressKey(const std::string& key, std::chrono::milliseconds hold = std::chrono::milliseconds(150));
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);

    // Buttons: 1 left, 2 middle, 3 right.
    void moveMouse(int x, int y);
    void click(int x, int y, int button = 1);
    void mouseDown(int x, int y, int button = 1);
    void mouseUp(int x, int y, int button = 1);
    void drag(int fromX, int fromY, int toX, int toY, int button = 1);
    // Positive steps scroll up (away from the user), negative down.
    void scrollWheel(int x, int y, int steps);

    // What a window manager's close button does: a WM_DELETE_WINDOW message.
    void requestClose();

    // The window's content as the display shows it.
    sf::Image screenshot() const;
    void saveScreenshot(const std::string& pngPath) const;

    std::string readLog() const;
    std::string standardOutput() const;
    std::string standardError() const;

    // The exit status (128 + the signal number when a signal ended it), or
    // nothing when the game is still running after the time limit.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The most memory the game held at once, in kB, as its end reported it
    // (it counts the test's own memory at the start too); 0 until it has ended.
    long peakMemoryKb() const { return peakMemory; }
    void kill();

    // Lets a few frames pass so that the game sees what was just sent.
    static void waitFrames(int frames = 3);

private:
    void xdotool(const std::vector<std::string>& arguments) const;
    void requireWindow() const;

    const GameTree& tree;
    std::string displayName;
    std::string outputPath;
    std::string errorPath;
    pid_t gamePid = -1;
    std::optional<int> exitStatus;
    long peakMemory = 0;
    unsigned long gameWindow = 0;
};

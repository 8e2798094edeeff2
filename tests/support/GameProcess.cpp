/*
 * Starts the game as a child process on a test display and plays its user. The constructor
 * prepares the environment and output files, forks and executes; after that, Xlib queries find and
 * inspect the window, while xdotool sends keys and mouse input. The window id found by
 * waitForWindow or findWindow is shared by the window calls, which throw until it is known. The
 * process's end is recorded once, by waitForExit, which isRunning and kill also go through.
 */
#include "support/GameProcess.hpp"

#include "support/Command.hpp"
#include "support/GameTree.hpp"
#include "support/XvfbDisplay.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace
{

constexpr auto pollInterval = std::chrono::milliseconds(20);
// A little more than three frames at 60 frames per second.
constexpr auto frameTime = std::chrono::milliseconds(17);
constexpr auto killTimeout = std::chrono::seconds(5);
// X delivers wheel movement as presses of buttons 4 (up) and 5 (down), so scrolling is sent as
// clicks.
constexpr int wheelUpButton = 4;
constexpr int wheelDownButton = 5;
// How long a new window may take to be placed by the game.
constexpr auto placementLimit = std::chrono::seconds(2);

// A file of the game's output that no other game on the tree writes:
// "<stem>.txt", or "<stem>-2.txt" and so on when that is taken. Opened here,
// before the fork, so the child only has to take it over.
int createOutputFile(const std::string& stem, std::string& path)
{
    for (int number = 1;; ++number)
    {
        path = stem + (number == 1 ? "" : "-" + std::to_string(number)) + ".txt";
        // O_EXCL makes the check and the creation one step, so two games starting together cannot
        // get the same file. With "stdout.txt" taken, the next try is "stdout-2.txt". An error
        // other than "already exists" ends the search and returns -1, which the child later turns
        // into exit status 126.
        int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
}

// The default Xlib handler ends the process; a window that vanished between
// two requests must only fail that request.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/)
{
    // Xlib ignores this value; the failed request shows in the return value of the call that made
    // it.
    return 0;
}

// One connection to the test's display for the length of a query.
class XConnection
{
public:
    explicit XConnection(const std::string& displayName) : display(XOpenDisplay(displayName.c_str()))
    {
        if (display == nullptr)
            throw std::runtime_error("Could not connect to the X display " + displayName);
        // The handler belongs to the whole process, not to this connection, and stays installed
        // after the connection closes.
        XSetErrorHandler(ignoreXError);
    }
    ~XConnection()
    {
        XCloseDisplay(display);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display;
};

std::vector<unsigned long> viewableTopLevelWindows(Display* display)
{
    std::vector<unsigned long> windows;
    Window root = DefaultRootWindow(display);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0)
        return windows;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        // A window can vanish after the tree was read; its attributes then cannot be fetched and
        // it is skipped.
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            windows.push_back(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return windows;
}

std::string titleOf(Display* display, Window window)
{
    // The UTF-8 title first, the legacy one otherwise.
    Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length 1024 counts 32-bit units, so up to 4096 bytes of title are read. A window without
    // this property still yields Success but leaves data null, and that is what leads to the
    // legacy title below.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &actualType, &actualFormat, &items,
                           &bytesAfter, &data) == Success &&
        data != nullptr)
    {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr)
    {
        title = name;
        XFree(name);
    }
    return title;
}

int channelValue(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no set bit at which the loop below could stop.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    unsigned long maximum = mask >> shift;
    // Scales a channel of any width to 0..255. For the mask 0xF800, shift is 11 and maximum 31, so
    // a channel of 31 becomes 255 and one of 16 becomes 131. An 8-bit channel keeps its value.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

} // namespace

// Only a reference to the tree is kept, so the tree must outlive this object; of the display, only
// the name is copied. A failure in the child after the fork is not thrown here: it appears as an
// exit status, 126 when its set-up failed and 127 when the executable could not be run.
GameProcess::GameProcess(const GameTree& gameTree, const XvfbDisplay& display,
                         const std::vector<std::string>& arguments)
    : tree(gameTree), displayName(display.name())
{
    std::vector<std::string> environment =
        // Mesa's software renderer would otherwise start a drawing thread per
        // core in every game that runs in parallel.
        environmentWith({"DISPLAY=" + displayName, "ALSOFT_CONF=" + tree.audioConfigPath(), "LP_NUM_THREADS=2"});
    // These pointers refer to the strings in environment, executable and arguments, which must
    // stay unchanged until the child has called execve. Building the arrays before the fork spares
    // the child memory allocation, which is not safe there if the test has other threads.
    std::vector<char*> envp;
    for (const auto& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    std::string executable = tree.executablePath();
    std::string binDirectory = tree.binDirectory();
    std::vector<char*> argv = {const_cast<char*>(executable.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int output = createOutputFile(tree.path() + "/stdout", outputPath);
    int error = createOutputFile(tree.path() + "/stderr", errorPath);

    gamePid = fork();
    if (gamePid < 0)
    {
        // The destructor does not run when the constructor throws, so both files are closed here.
        close(output);
        close(error);
        throw std::runtime_error("Could not start the game");
    }
    if (gamePid == 0)
    {
        // The game leads a process group of its own, which lets kill reach processes it has
        // started as well, without signalling the test.
        setpgid(0, 0);
        // Nothing outlives the test, even one that crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int input = open("/dev/null", O_RDONLY);
        if (input < 0 || output < 0 || error < 0 || chdir(binDirectory.c_str()) != 0)
            _exit(126);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(error, STDERR_FILENO);
        execve(executable.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The child has its own copies; the test reads the output back by path.
    close(output);
    close(error);
}

GameProcess::~GameProcess()
{
    kill();
}

pid_t GameProcess::pid() const
{
    return gamePid;
}

bool GameProcess::isRunning()
{
    // A zero limit makes one check without sleeping. If the game has just ended, this call also
    // reaps it and records its status.
    return !waitForExit(std::chrono::milliseconds(0)).has_value();
}

unsigned long GameProcess::waitForWindow(std::chrono::milliseconds limit)
{
    XConnection connection(displayName);
    Display* display = connection.display;
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Forgets the earlier window first, so a re-created one is looked up afresh. If this call
    // throws, the id stays 0 and requireWindow refuses later window calls.
    gameWindow = 0;
    while (gameWindow == 0)
    {
        // The display is ours alone: a shown top-level window is the game's.
        // Its title picks it when there are several.
        std::vector<unsigned long> windows = viewableTopLevelWindows(display);
        for (unsigned long candidate : windows)
        {
            // The first window serves as a fallback and a later one replaces it only if its title
            // matches.
            if (gameWindow == 0 || titleOf(display, candidate) == "Ostrel")
                gameWindow = candidate;
        }
        if (gameWindow != 0)
            break;
        // isRunning returns false only once exitStatus is set, so reading it below is valid.
        if (!isRunning())
            throw std::runtime_error("The game ended before it showed a window (status " +
                                     std::to_string(*exitStatus) + ")");
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("The game showed no window within the time limit");
        std::this_thread::sleep_for(pollInterval);
    }
    return gameWindow;
}

unsigned long GameProcess::findWindow(std::chrono::milliseconds limit)
{
    // Must be read before waitForWindow, which overwrites gameWindow.
    const unsigned long windowBefore = gameWindow;
    waitForWindow(limit);
    XConnection connection(displayName);
    Display* display = connection.display;
    // The move gets a full limit of its own, counted after the wait for the window.
    auto deadline = std::chrono::steady_clock::now() + limit;

    // The game centres a new window just after it shows; moved before that,
    // it would be moved back.
    if (gameWindow != windowBefore)
    {
        const sf::Vector2u size = windowSize();
        const int screen = DefaultScreen(display);
        // On a 1920x1080 screen, a 1280x720 window is centred at (320, 180).
        const sf::Vector2i centred((DisplayWidth(display, screen) - static_cast<int>(size.x)) / 2,
                                   (DisplayHeight(display, screen) - static_cast<int>(size.y)) / 2);
        const auto placed = std::chrono::steady_clock::now() + placementLimit;
        // Running out of time here is no error: a window that is never centred only costs the
        // wait, and the move goes ahead.
        while (windowPosition() != centred && std::chrono::steady_clock::now() < placed)
            std::this_thread::sleep_for(pollInterval);
    }

    // With no window manager, the window stays where it is put.
    XMoveWindow(display, gameWindow, 0, 0);
    // XSync returns after the server has handled the move, so windowPosition, which uses another
    // connection, sees its effect.
    XSync(display, False);
    while (windowPosition() != sf::Vector2i(0, 0))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("The game's window could not be moved to (0, 0)");
        std::this_thread::sleep_for(pollInterval);
        // The move is repeated on each round, in case the game has placed the window again in the
        // meantime.
        XMoveWindow(display, gameWindow, 0, 0);
        XSync(display, False);
    }
    // Key events from xdotool go to the window with the focus, and with no window manager nothing
    // else hands it over.
    XSetInputFocus(display, gameWindow, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    return gameWindow;
}

unsigned long GameProcess::window() const
{
    return gameWindow;
}

std::vector<unsigned long> GameProcess::visibleWindows() const
{
    XConnection connection(displayName);
    return viewableTopLevelWindows(connection.display);
}

std::string GameProcess::windowTitle() const
{
    requireWindow();
    XConnection connection(displayName);
    return titleOf(connection.display, gameWindow);
}

sf::Vector2i GameProcess::windowPosition() const
{
    requireWindow();
    XConnection connection(displayName);
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translates the window's own origin into root coordinates, which gives its place on the
    // screen whatever its parent is.
    XTranslateCoordinates(connection.display, gameWindow, DefaultRootWindow(connection.display), 0, 0, &x, &y,
                          &child);
    return sf::Vector2i(x, y);
}

sf::Vector2u GameProcess::windowSize() const
{
    requireWindow();
    XConnection connection(displayName);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection.display, gameWindow, &attributes) == 0)
        return sf::Vector2u(0, 0);
    return sf::Vector2u(static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
}

void GameProcess::resizeWindow(unsigned width, unsigned height)
{
    requireWindow();
    XConnection connection(displayName);
    XResizeWindow(connection.display, gameWindow, width, height);
    // Waits for the server only; the game may not have handled its resize event yet when this
    // returns.
    XSync(connection.display, False);
}

void GameProcess::pressKey(const std::string& key, std::chrono::milliseconds hold)
{
    keyDown(key);
    std::this_thread::sleep_for(hold);
    keyUp(key);
    waitFrames();
}

void GameProcess::keyDown(const std::string& key)
{
    // Returns without waiting for frames, unlike pressKey, so several keys can be put down close
    // together.
    xdotool({"keydown", key});
}

void GameProcess::keyUp(const std::string& key)
{
    xdotool({"keyup", key});
}

void GameProcess::moveMouse(int x, int y)
{
    requireWindow();
    xdotool({"mousemove", "--window", std::to_string(gameWindow), std::to_string(x), std::to_string(y)});
    waitFrames();
}

void GameProcess::click(int x, int y, int button)
{
    // Each half moves the pointer, waits three frames, sends the button and waits three more: four
    // waits of 51 ms, or at least 204 ms for a click.
    mouseDown(x, y, button);
    mouseUp(x, y, button);
}

void GameProcess::mouseDown(int x, int y, int button)
{
    moveMouse(x, y);
    xdotool({"mousedown", std::to_string(button)});
    waitFrames();
}

void GameProcess::mouseUp(int x, int y, int button)
{
    moveMouse(x, y);
    xdotool({"mouseup", std::to_string(button)});
    waitFrames();
}

void GameProcess::drag(int fromX, int fromY, int toX, int toY, int button)
{
    mouseDown(fromX, fromY, button);
    // In steps, so the game sees the pointer travel while the button is down.
    constexpr int steps = 5;
    // Multiplying before dividing makes the last step land exactly on the target. From x = 10 to
    // 22 the pointer visits 12, 14, 17, 19 and 22.
    for (int step = 1; step <= steps; ++step)
        moveMouse(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    mouseUp(toX, toY, button);
}

void GameProcess::scrollWheel(int x, int y, int steps)
{
    moveMouse(x, y);
    // With -3 steps, button 5 is clicked three times. With 0, the pointer still moves but the loop
    // sends nothing.
    int button = steps > 0 ? wheelUpButton : wheelDownButton;
    for (int step = 0; step < std::abs(steps); ++step)
    {
        xdotool({"click", std::to_string(button)});
        waitFrames(1);
    }
    waitFrames();
}

void GameProcess::requestClose()
{
    requireWindow();
    XConnection connection(displayName);
    Display* display = connection.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gameWindow;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the server treat the data as longs: the protocol atom first, then a
    // timestamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window, here the
    // game. The call does not wait for the game to react; waitForExit does that.
    XSendEvent(display, gameWindow, False, NoEventMask, &event);
    XSync(display, False);
}

sf::Image GameProcess::screenshot() const
{
    requireWindow();
    sf::Vector2u size = windowSize();
    XConnection connection(displayName);
    // The window must be shown and lie wholly on the screen, or the server refuses the request.
    // The installed error handler turns that into a null image instead of the end of the test
    // process.
    XImage* image = XGetImage(connection.display, gameWindow, 0, 0, size.x, size.y, AllPlanes, ZPixmap);
    if (image == nullptr)
        throw std::runtime_error("Could not read the game's window");

    sf::Image result;
    result.create(size.x, size.y);
    for (unsigned int y = 0; y < size.y; ++y)
    {
        for (unsigned int x = 0; x < size.x; ++x)
        {
            unsigned long pixel = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
            // The masks come from the image, so the channel order and depth of the display do not
            // matter. Alpha takes its default of 255.
            result.setPixel(x, y,
                            sf::Color(static_cast<sf::Uint8>(channelValue(pixel, image->red_mask)),
                                      static_cast<sf::Uint8>(channelValue(pixel, image->green_mask)),
                                      static_cast<sf::Uint8>(channelValue(pixel, image->blue_mask))));
        }
    }
    XDestroyImage(image);
    return result;
}

void GameProcess::saveScreenshot(const std::string& pngPath) const
{
    if (!screenshot().saveToFile(pngPath))
        throw std::runtime_error("Could not save the screenshot " + pngPath);
}

std::string GameProcess::readLog() const
{
    return tree.readLog();
}

std::string GameProcess::standardOutput() const
{
    return readTextFile(outputPath);
}

std::string GameProcess::standardError() const
{
    return readTextFile(errorPath);
}

std::optional<int> GameProcess::waitForExit(std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    // A child can be reaped only once, so a known status is returned at once and later calls never
    // wait again.
    while (!exitStatus && gamePid > 0)
    {
        int status = 0;
        rusage usage{};
        // wait4 also reports the resources used, which is where the peak memory comes from.
        pid_t result = wait4(gamePid, &status, WNOHANG, &usage);
        if (result == gamePid)
        {
            peakMemory = usage.ru_maxrss;
            if (WIFEXITED(status))
                exitStatus = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                exitStatus = 128 + WTERMSIG(status);
            // A game ended by SIGKILL (9) gives 137, one ended by SIGSEGV (11) gives 139.
            break;
        }
        if (result < 0 && errno != EINTR)
        {
            // The child can no longer be waited for, so its real status is lost and -1 stands for
            // an unknown end.
            exitStatus = -1;
            break;
        }
        // Checked after the poll, so even a zero limit looks at the process once.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pollInterval);
    }
    return exitStatus;
}

void GameProcess::kill()
{
    // Once reaped, the pid may belong to another process and must not be signalled. Below, the
    // group is signalled first, then the game itself, because the group does not exist until the
    // child has run setpgid. The final wait reaps the game and records its status.
    if (gamePid <= 0 || exitStatus)
        return;
    ::kill(-gamePid, SIGKILL);
    ::kill(gamePid, SIGKILL);
    waitForExit(std::chrono::duration_cast<std::chrono::milliseconds>(killTimeout));
}

void GameProcess::waitFrames(int frames)
{
    // A plain sleep, 51 ms for three frames; it does not check that the game has drawn anything.
    std::this_thread::sleep_for(frameTime * frames);
}

void GameProcess::xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    CommandResult result = runCommand(command, {"DISPLAY=" + displayName});
    // Status 127 means xdotool itself could not be run. Its standard error is discarded, so the
    // message can carry only its standard output.
    if (result.status != 0)
    {
        std::string call;
        for (const auto& argument : arguments)
            call += " " + argument;
        throw std::runtime_error("xdotool" + call + " failed: " + result.output);
    }
}

void GameProcess::requireWindow() const
{
    // 0 is never the id of a real X window, so it can mark an unknown one.
    if (gameWindow == 0)
        throw std::runtime_error("The game's window is not known yet: call findWindow first");
}

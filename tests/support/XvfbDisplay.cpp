#include "support/XvfbDisplay.hpp"

#include "support/Command.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

// Display numbers are tried from a base that differs between processes, so
// tests running side by side rarely meet on the same number.
constexpr int firstDisplayBase = 90;
constexpr int candidatesTried = 60;
constexpr auto startTimeout = std::chrono::seconds(15);
constexpr auto stopTimeout = std::chrono::seconds(5);
constexpr auto pollInterval = std::chrono::milliseconds(20);

bool pathExists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

// The process id an X server writes into its lock file; -1 when unreadable.
pid_t lockHolder(const std::string& lockFile)
{
    std::ifstream file(lockFile);
    long pid = -1;
    if (!(file >> pid))
        return -1;
    return static_cast<pid_t>(pid);
}

// Waits up to the time limit for the child to end; true when it has ended.
bool waitForChild(pid_t pid, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        int status = 0;
        pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == pid || (result < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollInterval);
    }
}

} // namespace

XvfbDisplay::XvfbDisplay(unsigned width, unsigned height, unsigned depth)
    : screenSize(std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth))
{
    int base = firstDisplayBase + static_cast<int>(getpid() % 100);
    for (int candidate = base; candidate < base + candidatesTried; ++candidate)
    {
        if (tryStart(candidate))
            return;
    }
    throw std::runtime_error("Could not start Xvfb on any display from :" + std::to_string(base));
}

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

const std::string& XvfbDisplay::name() const
{
    return displayName;
}

int XvfbDisplay::number() const
{
    return displayNumber;
}

void XvfbDisplay::makeDefault() const
{
    setenv("DISPLAY", displayName.c_str(), 1);
}

bool XvfbDisplay::tryStart(int candidate)
{
    std::string lockFile = "/tmp/.X" + std::to_string(candidate) + "-lock";
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(candidate);
    if (pathExists(lockFile) || pathExists(socket))
        return false;

    std::string name = ":" + std::to_string(candidate);
    const std::string screen = screenSize;
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        setpgid(0, 0);
        // A test that crashes still takes its server with it; SIGTERM lets
        // the server remove its lock file and socket.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0)
        {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }

    auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return false; // Another server took the number first.
        if (pathExists(socket) && runCommand({"xdpyinfo", "-display", name}).status == 0)
        {
            // Another server may have taken the number a moment before ours
            // and be the one answering; ours then gives up shortly. The lock
            // file names the server that holds the number.
            if (lockHolder(lockFile) != child)
            {
                kill(child, SIGKILL);
                waitForChild(child, stopTimeout);
                return false;
            }
            serverPid = child;
            displayNumber = candidate;
            displayName = name;
            return true;
        }
        std::this_thread::sleep_for(pollInterval);
    }

    kill(child, SIGKILL);
    waitForChild(child, stopTimeout);
    return false;
}

void XvfbDisplay::stop()
{
    if (serverPid <= 0)
        return;
    kill(serverPid, SIGTERM);
    if (!waitForChild(serverPid, std::chrono::duration_cast<std::chrono::milliseconds>(stopTimeout)))
    {
        kill(serverPid, SIGKILL);
        waitForChild(serverPid, std::chrono::duration_cast<std::chrono::milliseconds>(stopTimeout));
    }
    serverPid = -1;
}

#include "core/Debug.hpp"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string Debug::logDirectory = "../logs/";
std::string Debug::logProblem;
int Debug::logDescriptor = -1;

namespace
{

bool isDirectory(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the directory and every missing parent, like "mkdir -p".
bool createDirectories(const std::string& path)
{
    std::string partial;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        partial += path[i];
        if ((path[i] == '/' || i + 1 == path.size()) && partial != "/" && !isDirectory(partial))
        {
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return isDirectory(path);
}

std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    if (text.size() == 1)
        text = "0" + text;
    return text;
}

const char* levelTag(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "[INFO]";
    case LogLevel::Warning:
        return "[WARNING]";
    case LogLevel::Error:
        return "[ERROR]";
    }
    return "";
}

std::string absolutePath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string absolute = resolved;
    std::free(resolved);
    return absolute;
}

} // namespace

bool Debug::openLogFile()
{
    closeLogFile();
    logProblem.clear();
    if (!isDirectory(logDirectory))
        createDirectories(logDirectory);

    logDirectory += "Release.log";
    // Not emptied yet: a copy of the game already running on this tree keeps
    // its log. A link planted in its place would have the game overwrite
    // whatever it points to, so none is followed; a FIFO must not hold up the
    // start. Appending keeps the lines whole even if someone empties the file
    // while the game runs.
    const int descriptor =
        ::open(logDirectory.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0)
    {
        logProblem = "Cannot open the log " + logDirectory + ": " + std::strerror(errno);
        return false;
    }
    struct stat info{};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(descriptor);
        logProblem = "Cannot use the log " + logDirectory + ": it is not a regular file";
        return false;
    }

    // Two copies on one tree would empty each other's log and overwrite each
    // other's settings. The lock is the kernel's: a crash or a kill lets it
    // go, so nothing stale is ever left to remove.
    bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    const int lockError = errno;
    if (!locked && lockError == EWOULDBLOCK)
    {
        ::close(descriptor);
        logProblem = "Ostrel is already running on this runtime tree: its log " + absolutePath(logDirectory) +
                     " is in use, and only one copy at a time can use a tree.";
        return false;
    }

    if (ftruncate(descriptor, 0) != 0)
    {
        logProblem = "Cannot empty the log " + logDirectory + ": " + std::strerror(errno);
        ::close(descriptor);
        return false;
    }
    logDescriptor = descriptor;

    log<Debug>("Loaded log file", LogLevel::Info);
    // A file system without locks still plays; it only cannot keep a second
    // copy out.
    if (!locked)
        log<Debug>("Cannot lock the log (" + std::string(std::strerror(lockError)) +
                       "): a second copy of the game on this runtime tree would not be stopped",
                   LogLevel::Warning);
    return true;
}

void Debug::closeLogFile()
{
    if (logDescriptor < 0)
        return;
    ::close(logDescriptor);
    logDescriptor = -1;
}

bool Debug::logFileIsOpen()
{
    return logDescriptor >= 0;
}

void Debug::log(const std::string& className, const std::string& message, LogLevel level)
{
    writeLine(formatLine(className, message, level, localTimeNow()));
}

std::tm Debug::localTimeNow()
{
    std::time_t now = std::time(nullptr);
    std::tm localTime{};
    localtime_r(&now, &localTime);
    return localTime;
}

void Debug::writeLine(const std::string& line)
{
    if (logDescriptor < 0)
        return;
    // One write for the whole line, straight to the file: nothing waits in
    // a buffer of ours when the process dies.
    const std::string text = line + '\n';
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t result = ::write(logDescriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        // A full disk loses lines, as any write would; the game plays on.
        if (result <= 0)
            return;
        written += static_cast<std::size_t>(result);
    }
}

std::string Debug::formatLine(const std::string& className, const std::string& message, LogLevel level,
                              const std::tm& localTime)
{
    std::string line = "[" + twoDigits(localTime.tm_hour) + ":" + twoDigits(localTime.tm_min) + ":" +
                       twoDigits(localTime.tm_sec) + "]";
    line += levelTag(level);
    line += "[" + className + "]";
    line += message;
    return line;
}

std::string Debug::className(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);

    // Keep the plain class name: drop namespaces and template arguments.
    std::size_t templateStart = name.find('<');
    if (templateStart != std::string::npos)
        name.erase(templateStart);
    std::size_t scope = name.rfind("::");
    if (scope != std::string::npos)
        name.erase(0, scope + 2);
    return name;
}

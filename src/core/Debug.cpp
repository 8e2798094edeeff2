#include "core/Debug.hpp"

#include <cxxabi.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

std::string Debug::logDirectory = "../logs/";
std::ofstream Debug::logFile;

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

} // namespace

bool Debug::openLogFile()
{
    if (!isDirectory(logDirectory))
        createDirectories(logDirectory);

    logDirectory += "Release.log";
    logFile.open(logDirectory, std::ios::out | std::ios::trunc);
    if (!logFile.is_open())
        return false;
    logFile.clear();

    log<Debug>("Loaded log file", LogLevel::Info);
    return true;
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

#pragma once

#include <ctime>
#include <fstream>
#include <string>
#include <typeinfo>

// Level of a log line; values outside these three get no tag.
enum class LogLevel : int
{
    Info = 0,
    Warning = 1,
    Error = 2
};

// The game's one log: "../logs/Release.log", one line per message.
class Debug
{
public:
    // "../logs/" until openLogFile appends the file name.
    static std::string logDirectory;
    static std::ofstream logFile;

    // Creates the log directory when missing and opens (empties) the log.
    static bool openLogFile();

    template <class T>
    static void log(const std::string& message, LogLevel level)
    {
        logFile << formatLine<T>(message, level) << '\n';
    }

    template <class T>
    static std::string formatLine(const std::string& message, LogLevel level)
    {
        std::time_t now = std::time(nullptr);
        std::tm localTime{};
        localtime_r(&now, &localTime);
        return formatLine<T>(message, level, localTime);
    }

    // The line for a given local time, so a line can be checked for any hour.
    template <class T>
    static std::string formatLine(const std::string& message, LogLevel level, const std::tm& localTime)
    {
        return formatLine(className(typeid(T)), message, level, localTime);
    }

    static std::string formatLine(const std::string& className, const std::string& message, LogLevel level,
                                  const std::tm& localTime);

    // The plain declared name of a class ("Game", not "4Game" or "ns::Game").
    static std::string className(const std::type_info& type);
};

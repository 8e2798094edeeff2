#pragma once

#include <ctime>
#include <string>
#include <typeinfo>

// Level of a log line; values outside these three get no tag.
enum class LogLevel : int
{
    Info = 0,
    Warning = 1,
    Error = 2
};

// The game's one log: "../logs/Release.log", one line per message. Every
// line reaches the file as it is logged, so a kill, a crash or a sanitizer
// report leaves every line before it.
class Debug
{
public:
    // "../logs/" until openLogFile appends the file name.
    static std::string logDirectory;
    // Why the latest openLogFile failed, for the player: the log itself
    // cannot say it.
    static std::string logProblem;

    // Creates the log directory when missing, takes the log for this process
    // and empties it. The log is also what keeps a second copy of the game
    // off the same runtime tree: it is locked before it is emptied, and the
    // lock goes with the process however it ends. False, with logProblem
    // set, when another process holds the log, when it is a link or no
    // regular file, or when it cannot be opened.
    static bool openLogFile();
    // Lets the log go (and with it the runtime tree); lines logged afterwards
    // are lost.
    static void closeLogFile();
    static bool logFileIsOpen();

    template <class T>
    static void log(const std::string& message, LogLevel level)
    {
        log(className(typeid(T)), message, level);
    }
    // Under a class name given as text: for a part that reports for a class
    // it cannot name (the game session, for the game above it).
    static void log(const std::string& className, const std::string& message, LogLevel level);

    // Writes the line and its line end to the log at once; nothing when the
    // log is not open.
    static void writeLine(const std::string& line);

    template <class T>
    static std::string formatLine(const std::string& message, LogLevel level)
    {
        return formatLine<T>(message, level, localTimeNow());
    }

    // The line for a given local time, so a line can be checked for any hour.
    template <class T>
    static std::string formatLine(const std::string& message, LogLevel level, const std::tm& localTime)
    {
        return formatLine(className(typeid(T)), message, level, localTime);
    }

    static std::string formatLine(const std::string& className, const std::string& message, LogLevel level,
                                  const std::tm& localTime);

    static std::tm localTimeNow();
    // The plain declared name of a class ("Game", not "4Game" or "ns::Game").
    static std::string className(const std::type_info& type);

private:
    static int logDescriptor;
};

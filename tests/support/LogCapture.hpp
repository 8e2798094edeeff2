#pragma once

#include "core/Debug.hpp"
#include "support/TempFolder.hpp"

#include <sstream>
#include <string>
#include <vector>

// Sends the game's log to a temporary folder so a test can read its lines.
class LogCapture
{
public:
    LogCapture() : folder("ostrel-log")
    {
        Debug::logDirectory = folder.path + "/";
        Debug::openLogFile();
    }

    ~LogCapture()
    {
        Debug::closeLogFile();
    }

    // The log lines without their time stamps: "[INFO][InputManager]Constructed".
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream content(folder.read("Release.log"));
        std::string line;
        while (std::getline(content, line))
            result.push_back(line.substr(line.find(']') + 1));
        return result;
    }

    // The lines that a class wrote, e.g. the collision reports.
    std::vector<std::string> linesOf(const std::string& className) const
    {
        std::vector<std::string> result;
        for (const auto& line : lines())
        {
            if (line.find("[" + className + "]") != std::string::npos)
                result.push_back(line);
        }
        return result;
    }

    bool contains(const std::string& line) const { return count(line) > 0; }

    std::size_t count(const std::string& line) const
    {
        std::size_t found = 0;
        for (const std::string& logged : lines())
            found += logged == line ? 1 : 0;
        return found;
    }

    TempFolder folder;
};

/*
 * Stores a finished game twice in one folder: under a fixed name that the next game overwrites,
 * and under a name made from its end time. Once both are written, it lists the timestamped files
 * and deletes the oldest above the limit. The fields in those names have fixed widths, so sorting
 * the text sorts the games by time, and the deletion relies on that.
 */
#include "replay/ReplayArchive.hpp"

#include "replay/ReplayFile.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace
{

constexpr const char* extension = ".replay";
// "YYYYMMDD-HHMMSS-mmm" before the extension.
constexpr const char* namePattern = "99999999-999999-999";
// Beyond this many taken names in a row the last one is overwritten.
constexpr int maxTries = 1000;

bool isTimestampedName(const std::string& name)
{
    const std::string pattern = std::string(namePattern) + extension;
    // The size is compared first, so that taking off the 7 characters of the extension cannot wrap
    // below zero. last.replay, with 11 characters against 26, stops here.
    if (name.size() != pattern.size() || name.compare(name.size() - 7, 7, extension) != 0)
        return false;
    for (std::size_t i = 0; i + 7 < pattern.size(); ++i)
    {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        // A 9 in the pattern stands for a digit; other characters must match themselves, so just a
        // hyphen fits at indexes 8 and 15.
        if ((pattern[i] == '9') != digit || (!digit && name[i] != pattern[i]))
            return false;
    }
    return true;
}

} // namespace

ReplayArchive::ReplayArchive(std::string folder) : folder(std::move(folder))
{
}

bool ReplayArchive::store(const Replay& replay, std::chrono::system_clock::time_point ended, std::string& problem)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        problem = folder + ": " + error.message();
        return false;
    }
    // The chain stops at the first failure, so no old replay is deleted unless both new files were
    // written.
    return ReplayFile::save(pathOf(lastFileName), replay, problem) &&
           ReplayFile::save(pathOf(freeName(ended)), replay, problem) && removeOldest(problem);
}

std::string ReplayArchive::timestampedName(std::chrono::system_clock::time_point ended)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(ended.time_since_epoch());
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch.count() / 1000);
    const int milliseconds = static_cast<int>(sinceEpoch.count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-%03d%s", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milliseconds, extension);
    return name;
}

std::vector<std::string> ReplayArchive::timestampedFiles() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (isTimestampedName(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReplayArchive::pathOf(const std::string& name) const
{
    return (std::filesystem::path(folder) / name).string();
}

std::string ReplayArchive::freeName(std::chrono::system_clock::time_point ended) const
{
    // Two games never end in the same millisecond, but a clock set back may
    // meet an older name: the next free millisecond keeps the older file.
    std::string name = timestampedName(ended);
    for (int tries = 0; tries < maxTries; ++tries)
    {
        std::error_code error;
        const auto type = std::filesystem::symlink_status(pathOf(name), error).type();
        // The link itself is examined, not its target, so a dangling link counts as taken. none
        // means the status could not be read, and the search ends there as well.
        if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none)
            break;
        ended += std::chrono::milliseconds(1);
        name = timestampedName(ended);
    }
    return name;
}

bool ReplayArchive::removeOldest(std::string& problem) const
{
    const std::vector<std::string> names = timestampedFiles();
    // With 23 names and 20 kept, indexes 0 to 2 go. Adding to i instead of subtracting from the
    // size avoids wrapping when there are fewer than 20.
    for (std::size_t i = 0; i + kept < names.size(); ++i)
    {
        std::error_code error;
        // remove gives false without an error when the file is already gone, which is no failure.
        if (!std::filesystem::remove(pathOf(names[i]), error) && error)
        {
            problem = pathOf(names[i]) + ": " + error.message();
            return false;
        }
    }
    return true;
}

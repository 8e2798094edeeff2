#include "input/SettingsFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <vector>

namespace
{

// White space of the "C" locale, whatever locale the process runs in.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

unsigned readUnsigned(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;

    // Too large a number stops at the largest value instead of wrapping round.
    unsigned long long value = 0;
    const unsigned long long largest = std::numeric_limits<unsigned>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > largest)
            return std::numeric_limits<unsigned>::max();
    }
    return static_cast<unsigned>(value);
}

void reportWriteFailure(const std::string& path)
{
    std::cerr << "Error: Unable to open settings file \"" << path << "\" for writing!" << std::endl;
}

bool writeAll(int descriptor, const std::string& content)
{
    std::size_t written = 0;
    while (written < content.size())
    {
        ssize_t result = ::write(descriptor, content.data() + written, content.size() - written);
        if (result < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// The file the path stands for, so a settings file reached through a link is
// replaced and the link kept.
std::string resolveTarget(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The new content goes to a file beside the old one and is renamed over it
// only once it is safely on disk: a full disk or a crash never leaves half a
// settings file behind.
bool replaceFile(const std::string& path, const std::string& content)
{
    std::string target = resolveTarget(path);

    mode_t mode = 0644;
    struct stat existing{};
    if (stat(target.c_str(), &existing) == 0)
    {
        // A file the player made read-only stays as it is.
        if (access(target.c_str(), W_OK) != 0)
            return false;
        mode = existing.st_mode & 07777;
    }

    std::string temporary = target + ".tmp";
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (descriptor < 0)
        return false;

    bool saved = writeAll(descriptor, content) && fchmod(descriptor, mode) == 0 && fsync(descriptor) == 0;
    saved = ::close(descriptor) == 0 && saved;
    saved = saved && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!saved)
    {
        ::unlink(temporary.c_str());
        return false;
    }

    // The rename itself lives in the folder; without this a power cut could still lose it.
    int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0)
    {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace

SettingsFile::~SettingsFile()
{
    if (modified)
    {
        modified = false;
        write();
    }
}

bool SettingsFile::read()
{
    // A folder opens like a file but reads as an empty one, which would
    // start the game on no settings at all.
    struct stat status{};
    bool isFolder = stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    std::ifstream file;
    if (!isFolder)
        file.open(path);
    if (!file.is_open())
    {
        std::cerr << "Error: Unable to open settings file \"" << path << "\" for reading!" << std::endl;
        return false;
    }

    std::string line;
    while (std::getline(file, line))
    {
        std::pair<std::string, std::string> entry = parseLine(line);
        if (!entry.first.empty())
            entries[entry.first] = entry.second;
    }
    modified = false;
    return true;
}

bool SettingsFile::write()
{
    // Each pair is a key and its value, or a whole comment line and nothing.
    std::vector<std::pair<std::string, std::string>> lines;
    std::ifstream existing(path);
    if (existing.is_open())
    {
        std::set<std::string> written;
        std::string line;
        while (std::getline(existing, line))
        {
            std::pair<std::string, std::string> entry = parseLine(line);
            if (entry.first.empty())
            {
                lines.emplace_back(line, "");
                continue;
            }
            written.insert(entry.first);
            auto known = entries.find(entry.first);
            lines.emplace_back(entry.first, known != entries.end() ? known->second : entry.second);
        }
        existing.close();
        for (const std::string& key : addedKeys)
        {
            auto known = entries.find(key);
            if (known != entries.end() && written.count(key) == 0)
                lines.emplace_back(key, known->second);
        }
    }
    else
    {
        for (const auto& entry : entries)
            lines.push_back(entry);
    }

    std::string content;
    for (const auto& [first, second] : lines)
    {
        content += first;
        if (!second.empty())
            content += " = " + second;
        content += '\n';
    }

    if (!replaceFile(path, content))
    {
        reportWriteFailure(path);
        return false;
    }
    return true;
}

std::pair<std::string, std::string> SettingsFile::parseLine(const std::string& line)
{
    if (line.empty() || line[0] == '#')
        return {};

    std::size_t keyStart = 0;
    while (keyStart < line.size() && isBlank(line[keyStart]))
        ++keyStart;
    std::size_t keyEnd = keyStart;
    while (keyEnd < line.size() && !isBlank(line[keyEnd]) && line[keyEnd] != '=')
        ++keyEnd;
    if (keyEnd == keyStart)
        return {};

    std::size_t valueStart = keyEnd;
    while (valueStart < line.size() && (isBlank(line[valueStart]) || line[valueStart] == '='))
        ++valueStart;
    return {line.substr(keyStart, keyEnd - keyStart), line.substr(valueStart)};
}

void SettingsFile::getString(const std::string& key, std::string& out) const
{
    auto entry = entries.find(key);
    if (entry != entries.end())
        out = entry->second;
}

void SettingsFile::getBool(const std::string& key, bool& out) const
{
    auto entry = entries.find(key);
    if (entry != entries.end())
        out = entry->second == "TRUE";
}

void SettingsFile::getUnsigned(const std::string& key, unsigned& out) const
{
    auto entry = entries.find(key);
    if (entry != entries.end())
        out = readUnsigned(entry->second);
}

void SettingsFile::setUnsigned(const std::string& key, unsigned value)
{
    entries[key] = std::to_string(value);
    modified = true;
}

void SettingsFile::setBool(const std::string& key, bool value)
{
    entries[key] = value ? "TRUE" : "FALSE";
    modified = true;
}

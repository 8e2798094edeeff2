#include "input/SettingsFile.hpp"

#include "core/RegularFile.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

namespace
{

const std::string byteOrderMark = "\xEF\xBB\xBF";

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

bool startsWithMark(const std::string& text)
{
    return text.compare(0, byteOrderMark.size(), byteOrderMark) == 0;
}

// Calls visit(line, end) for each line of the file with its own line end
// ("\n", "\r\n", or nothing on a last line without one), so that a file
// saved on Windows is written back the way it came; a byte order mark in
// front is not part of the first line. One line at a time, so a file of a
// million empty lines costs no more than its size.
template <class Visit>
void forEachLine(const std::string& content, Visit visit)
{
    std::size_t start = startsWithMark(content) ? byteOrderMark.size() : 0;
    while (start < content.size())
    {
        std::size_t feed = content.find('\n', start);
        if (feed == std::string::npos)
        {
            visit(content.substr(start), std::string());
            return;
        }
        std::size_t end = feed;
        if (end > start && content[end - 1] == '\r')
            --end;
        visit(content.substr(start, end - start), content.substr(end, feed + 1 - end));
        start = feed + 1;
    }
}

// The line end for lines that had none and for added lines: the first line's.
std::string usualEnd(const std::string& content)
{
    std::size_t feed = content.find('\n');
    return feed != std::string::npos && feed > 0 && content[feed - 1] == '\r' ? "\r\n" : "\n";
}

void reportReadFailure(const std::string& path)
{
    std::cerr << "Error: Unable to open settings file \"" << path << "\" for reading!" << std::endl;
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

// Gives the new file the old one's owner and group where that may be given
// (root may; anyone may keep a group they are in); otherwise it is this
// user's, as any new file is. False when neither could be kept.
bool keepOwner(int descriptor, const struct stat& existing)
{
    return fchown(descriptor, existing.st_uid, existing.st_gid) == 0 ||
           fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) == 0;
}

// The new content goes to a file beside the old one and is renamed over it
// only once it is safely on disk: a full disk or a crash never leaves half a
// settings file behind.
bool replaceFile(const std::string& path, const std::string& content, std::string& problem)
{
    std::string target = resolveTarget(path);
    auto failed = [&problem, &target](const std::string& step) {
        problem = target + ": " + step + ": " + std::strerror(errno);
        return false;
    };

    mode_t mode = 0644;
    struct stat existing{};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists)
    {
        // A file the player made read-only stays as it is.
        if (access(target.c_str(), W_OK) != 0)
            return failed("not writable");
        mode = existing.st_mode & 07777;
    }

    // A fresh name that nobody could have planted a link or a file at: mkostemp
    // creates it with O_EXCL, and O_NOFOLLOW refuses a link all the same.
    std::string temporary = target + ".XXXXXX";
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return failed("cannot create a temporary file");

    // The owner first: a change of owner may clear bits of the mode.
    if (exists)
        keepOwner(descriptor, existing);
    // A write beyond the file size limit fails with EFBIG here, since the
    // game ignores SIGXFSZ.
    bool saved = writeAll(descriptor, content) && fchmod(descriptor, mode) == 0 && fsync(descriptor) == 0;
    saved = ::close(descriptor) == 0 && saved;
    saved = saved && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!saved)
    {
        failed("cannot write " + temporary);
        ::unlink(temporary.c_str());
        return false;
    }

    // The rename itself lives in the folder; without this a power cut could still lose it.
    int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    std::string content;
    if (!RegularFile::read(path, sizeLimit, content, problem))
    {
        reportReadFailure(path);
        return false;
    }

    forEachLine(content, [this](const std::string& line, const std::string&) {
        std::pair<std::string, std::string> entry = parseLine(line);
        if (!entry.first.empty())
            entries[entry.first] = entry.second;
    });
    modified = false;
    return true;
}

bool SettingsFile::write()
{
    std::string content;
    std::string existing;
    std::string reason;
    struct stat status{};
    if (RegularFile::readWithReason(path, sizeLimit, existing, reason))
    {
        const std::string end = usualEnd(existing);
        std::vector<std::string> keysInFile;
        if (startsWithMark(existing))
            content += byteOrderMark;
        forEachLine(existing, [&](const std::string& line, const std::string& lineEnd) {
            std::pair<std::string, std::string> entry = parseLine(line);
            const std::string& ending = lineEnd.empty() ? end : lineEnd;
            if (entry.first.empty())
            {
                content += line + ending;
                return;
            }
            keysInFile.push_back(entry.first);
            auto known = entries.find(entry.first);
            const std::string& value = known != entries.end() ? known->second : entry.second;
            content += entry.first + (value.empty() ? "" : " = " + value) + ending;
        });

        // A choice made during the run is kept even when its key had no line.
        for (const std::string& key : keysSet)
        {
            auto atStart = valuesAtStart.find(key);
            bool changed = atStart == valuesAtStart.end() || atStart->second != entries[key];
            if (changed && std::find(keysInFile.begin(), keysInFile.end(), key) == keysInFile.end())
                content += key + (entries[key].empty() ? "" : " = " + entries[key]) + end;
        }
    }
    else if (lstat(path.c_str(), &status) == 0 || errno != ENOENT)
    {
        // A file that is there but cannot be read whole (one grown too large,
        // a FIFO put in its place) stays as it is: the entries alone would
        // lose its comments and the keys this program does not know.
        problem = path + ": " + reason;
        reportWriteFailure(path);
        return false;
    }
    else
    {
        for (const auto& [key, value] : entries)
            content += key + (value.empty() ? "" : " = " + value) + "\n";
    }

    // A key that begins like a byte order mark must not turn into one.
    if (startsWithMark(content) && !startsWithMark(existing))
        content.insert(0, "\n");
    // The next start would refuse what it cannot read.
    if (content.size() > sizeLimit)
    {
        problem = path + ": the new file would be " + std::to_string(content.size()) + " bytes, more than the " +
                  std::to_string(sizeLimit) + " bytes allowed";
        reportWriteFailure(path);
        return false;
    }

    if (!replaceFile(path, content, problem))
    {
        reportWriteFailure(path);
        return false;
    }
    return true;
}

std::pair<std::string, std::string> SettingsFile::parseLine(const std::string& line)
{
    std::size_t keyStart = 0;
    while (keyStart < line.size() && isBlank(line[keyStart]))
        ++keyStart;
    // An indented "#" starts a comment as well: a note moved in by a few
    // blanks is still a note.
    if (keyStart == line.size() || line[keyStart] == '#')
        return {};
    std::size_t keyEnd = keyStart;
    while (keyEnd < line.size() && !isBlank(line[keyEnd]) && line[keyEnd] != '=')
        ++keyEnd;
    if (keyEnd == keyStart)
        return {};

    std::size_t valueStart = keyEnd;
    while (valueStart < line.size() && (isBlank(line[valueStart]) || line[valueStart] == '='))
        ++valueStart;
    // Blanks after the value, a carriage return among them, are not part of it.
    std::size_t valueEnd = line.size();
    while (valueEnd > valueStart && isBlank(line[valueEnd - 1]))
        --valueEnd;
    return {line.substr(keyStart, keyEnd - keyStart), line.substr(valueStart, valueEnd - valueStart)};
}

void SettingsFile::rememberValue(const std::string& key, const std::string& value)
{
    valuesAtStart.emplace(key, value);
}

void SettingsFile::getString(const std::string& key, std::string& out)
{
    auto entry = entries.find(key);
    if (entry != entries.end())
        out = entry->second;
    rememberValue(key, out);
}

void SettingsFile::getBool(const std::string& key, bool& out)
{
    auto entry = entries.find(key);
    if (entry != entries.end())
        out = entry->second == "TRUE";
    rememberValue(key, entry != entries.end() ? entry->second : (out ? "TRUE" : "FALSE"));
}

void SettingsFile::getUnsigned(const std::string& key, unsigned& out)
{
    auto entry = entries.find(key);
    if (entry != entries.end())
        out = readUnsigned(entry->second);
    rememberValue(key, entry != entries.end() ? entry->second : std::to_string(out));
}

void SettingsFile::setString(const std::string& key, const std::string& value)
{
    entries[key] = value;
    if (std::find(keysSet.begin(), keysSet.end(), key) == keysSet.end())
        keysSet.push_back(key);
    modified = true;
}

void SettingsFile::setUnsigned(const std::string& key, unsigned value)
{
    setString(key, std::to_string(value));
}

void SettingsFile::setBool(const std::string& key, bool value)
{
    setString(key, value ? "TRUE" : "FALSE");
}

void SettingsFile::clear()
{
    modified = false;
    path.clear();
    entries.clear();
    problem.clear();
    valuesAtStart.clear();
    keysSet.clear();
}

namespace
{

// The name replaceFile gives its temporary: the file's own name, a full stop
// and the six letters or digits mkostemp picks. Names a person would type
// there ("backup", "BEFORE", "Backup", "202501") are not taken for one, so a
// copy kept by hand stays; the few temporaries that look like them stay too.
bool isSaveTemporaryName(const std::string& name, const std::string& fileName)
{
    constexpr std::size_t randomLength = 6;
    const std::string prefix = fileName + ".";
    if (name.size() != prefix.size() + randomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::size_t digits = 0;
    std::size_t lower = 0;
    std::size_t upper = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
    {
        const char c = name[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c >= 'a' && c <= 'z')
            ++lower;
        else if (c >= 'A' && c <= 'Z')
            ++upper;
        else
            return false;
    }
    const char first = name[prefix.size()];
    const bool capitalised = upper == 1 && lower == randomLength - 1 && first >= 'A' && first <= 'Z';
    return digits != randomLength && lower != randomLength && upper != randomLength && !capitalised;
}

} // namespace

std::vector<std::string> SettingsFile::removeStaleTemporaries()
{
    const std::string target = resolveTarget(path);
    const std::string folder = folderOf(target);
    const std::string fileName = target.substr(target.rfind('/') + 1);

    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return names;
    while (const dirent* entry = readdir(directory))
    {
        if (isSaveTemporaryName(entry->d_name, fileName))
            names.emplace_back(entry->d_name);
    }

    std::vector<std::string> removed;
    for (const std::string& name : names)
    {
        // A link or another user's file is nobody's temporary of ours.
        struct stat info{};
        if (fstatat(dirfd(directory), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != geteuid())
            continue;
        if (unlinkat(dirfd(directory), name.c_str(), 0) == 0)
            removed.push_back(folder + "/" + name);
    }
    closedir(directory);
    return removed;
}

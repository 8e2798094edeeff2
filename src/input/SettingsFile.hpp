#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A text file of "key = value" lines. Rewriting it keeps its comments, blank
// lines, order, line ends and the keys this program does not know.
class SettingsFile
{
public:
    // A few kilobytes in practice; a larger file is neither read nor written.
    static constexpr std::size_t sizeLimit = 1024 * 1024;

    SettingsFile() = default;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    // Writes the file when it still holds unsaved changes.
    ~SettingsFile();

    // Adds the entries of the file at path; false (a line on standard error,
    // and the reason in `problem`) when it cannot be opened, is not a
    // regular file or is larger than sizeLimit.
    bool read();
    // Replaces the file at path in one step, so a failure leaves the old file
    // whole; false (a line on standard error, and the reason in `problem`)
    // when it fails. A value changed since it was read whose key has no line
    // in the file is added at the end. A file that is there but cannot be
    // read whole, or whose new content would be larger than sizeLimit, is
    // left as it is; only a missing one is written from the entries alone. Through a link, the file the link leads to is replaced
    // in its own folder, with its mode and, where that may be given, its
    // owner and group.
    bool write();

    // Key and value of one line, without the blanks around the value; two
    // empty strings for a comment line (first character that is not a blank
    // is "#") or a blank one.
    static std::pair<std::string, std::string> parseLine(const std::string& line);

    // The getters leave out unchanged when the key is absent, and remember
    // what the value was at the time, so that write knows what changed.
    void getString(const std::string& key, std::string& out);
    // True only for exactly "TRUE".
    void getBool(const std::string& key, bool& out);
    // Leading digits of the value; 0 when it does not start with one.
    void getUnsigned(const std::string& key, unsigned& out);
    void setString(const std::string& key, const std::string& value);
    void setUnsigned(const std::string& key, unsigned value);
    void setBool(const std::string& key, bool value);
    // Removes what saves cut short by a crash or a kill left beside the file:
    // regular files of this user named as write names its temporaries.
    // Only while no other process can be saving the same file. Returns the
    // paths removed.
    std::vector<std::string> removeStaleTemporaries();
    // Forgets the file and everything read, set and remembered.
    void clear();

    bool modified = false;
    std::string path;
    std::map<std::string, std::string> entries;
    // Why the last read or write failed: the path and the reason.
    std::string problem;

private:
    void rememberValue(const std::string& key, const std::string& value);

    // The value text each key had when it was first asked for (the caller's
    // own value for an absent key).
    std::map<std::string, std::string> valuesAtStart;
    // Keys in the order they were first set.
    std::vector<std::string> keysSet;
};

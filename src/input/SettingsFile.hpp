#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

// A text file of "key = value" lines. Rewriting it keeps its comments, blank
// lines, order and the keys this program does not know.
class SettingsFile
{
public:
    SettingsFile() = default;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    // Writes the file when it still holds unsaved changes.
    ~SettingsFile();

    // Adds the entries of the file at path; false (and a line on standard
    // error) when it cannot be opened.
    bool read();
    // Replaces the file at path in one step, so a failure leaves the old file
    // whole; false (and a line on standard error) when it fails.
    bool write();

    // Key and value of one line; two empty strings for a comment line.
    static std::pair<std::string, std::string> parseLine(const std::string& line);

    // The getters leave out unchanged when the key is absent.
    void getString(const std::string& key, std::string& out) const;
    // True only for exactly "TRUE".
    void getBool(const std::string& key, bool& out) const;
    // Leading digits of the value; 0 when it does not start with one.
    void getUnsigned(const std::string& key, unsigned& out) const;
    void setUnsigned(const std::string& key, unsigned value);
    void setBool(const std::string& key, bool value);

    bool modified = false;
    std::string path;
    std::map<std::string, std::string> entries;
    // Keys that get a line of their own at the end of an existing file that
    // has none for them; other keys without a line are not written.
    std::set<std::string> addedKeys;
};

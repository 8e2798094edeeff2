#pragma once

#include <string>

// A fresh folder under the system's temporary folder for one test case,
// removed with everything in it.
class TempFolder
{
public:
    // prefix names the folder, e.g. "ostrel-audio" for /tmp/ostrel-audio-XXXXXX.
    explicit TempFolder(const std::string& prefix = "ostrel-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Makes a new folder that nobody removes; throws when it cannot.
    static std::string make(const std::string& prefix);

    std::string file(const std::string& name) const;
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

    std::string path;
};

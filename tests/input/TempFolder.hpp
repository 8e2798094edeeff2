/*
 * Gives a test its own scratch folder for as long as the object lives, with file access by name
 * inside it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under /tmp for one test case, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp overwrites the six X in place, so it needs this writable copy; the result
        // becomes the path.
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-input-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // A test may have left the folder read-only, which would stop remove_all; the error codes
        // keep the destructor from throwing.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out << content;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::string path;
};

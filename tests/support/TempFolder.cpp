/*
 * Creates a uniquely named folder, reads and writes files in it by name, and deletes it when the
 * object goes.
 */
#include "support/TempFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempFolder::TempFolder(const std::string& prefix) : path(make(prefix))
{
}

TempFolder::~TempFolder()
{
    // A test may have taken the owner's rights away to provoke a failure.
    std::error_code ignored;
    // Without these rights remove_all could not list or empty the folder. Both calls take an error
    // code because a destructor must not throw.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::make(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp writes the final name over the six X's, so it needs a writable copy that ends in a
    // null character.
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("Could not create a temporary folder from " + pattern);
    return buffer.data();
}

std::string TempFolder::file(const std::string& name) const
{
    return path + "/" + name;
}

void TempFolder::write(const std::string& name, const std::string& content) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempFolder::read(const std::string& name) const
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Feeds arbitrary bytes, as one line, to the settings line splitter.
#include "FuzzCheck.hpp"

#include "input/SettingsFile.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isSkippedAfterKey(char c)
{
    return isBlank(c) || c == '=';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto [key, value] = SettingsFile::parseLine(line);

    if (key.empty())
    {
        fuzzCheck(value.empty(), "a comment line has no value");
        return 0;
    }
    fuzzCheck(line[0] != '#', "a line with a \"#\" in the first column is a comment");
    for (char c : key)
        fuzzCheck(!isSkippedAfterKey(c), "a key holds no white space and no \"=\"");
    fuzzCheck(value.empty() || !isSkippedAfterKey(value[0]), "a value starts after every blank and \"=\"");

    // The line is blanks, the key, blanks and "=" in any mix, then the value verbatim.
    fuzzCheck(line.size() >= key.size() + value.size(), "key and value come from the line");
    fuzzCheck(line.compare(line.size() - value.size(), value.size(), value) == 0, "the value is the line's tail");
    std::size_t keyStart = line.find(key);
    fuzzCheck(keyStart != std::string::npos, "the key is in the line");
    for (std::size_t i = 0; i < keyStart; ++i)
        fuzzCheck(isBlank(line[i]), "only blanks stand before the key");
    for (std::size_t i = keyStart + key.size(); i < line.size() - value.size(); ++i)
        fuzzCheck(isSkippedAfterKey(line[i]), "only blanks and \"=\" stand between key and value");

    // What the writer makes of the entry reads back as the same entry, unless
    // the key itself starts with "#": written in the first column, it turns
    // the line into a comment.
    if (key[0] != '#')
    {
        std::string written = value.empty() ? key : key + " = " + value;
        fuzzCheck(SettingsFile::parseLine(written) == std::make_pair(key, value), "a written entry reads back");
    }
    return 0;
}

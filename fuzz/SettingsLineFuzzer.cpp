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

    std::size_t keyStart = line.find(key);
    if (key.empty())
    {
        fuzzCheck(value.empty(), "a comment line has no value");
        return 0;
    }
    fuzzCheck(keyStart != std::string::npos, "the key is in the line");
    fuzzCheck(key[0] != '#', "a line whose first character after the blanks is \"#\" is a comment");
    for (char c : key)
        fuzzCheck(!isSkippedAfterKey(c), "a key holds no white space and no \"=\"");
    fuzzCheck(value.empty() || !isSkippedAfterKey(value[0]), "a value starts after every blank and \"=\"");
    fuzzCheck(value.empty() || !isBlank(value.back()), "a value ends before the blanks after it");

    // The line is blanks, the key, blanks and "=" in any mix, then the value
    // verbatim, then blanks.
    fuzzCheck(line.size() >= key.size() + value.size(), "key and value come from the line");
    for (std::size_t i = 0; i < keyStart; ++i)
        fuzzCheck(isBlank(line[i]), "only blanks stand before the key");
    std::size_t valueStart = keyStart + key.size();
    while (valueStart < line.size() && isSkippedAfterKey(line[valueStart]))
        ++valueStart;
    fuzzCheck(line.compare(valueStart, value.size(), value) == 0, "the value follows the key and the blanks");
    for (std::size_t i = valueStart + value.size(); i < line.size(); ++i)
        fuzzCheck(isBlank(line[i]), "only blanks follow the value");

    // What the writer makes of the entry reads back as the same entry.
    std::string written = value.empty() ? key : key + " = " + value;
    fuzzCheck(SettingsFile::parseLine(written) == std::make_pair(key, value), "a written entry reads back");
    return 0;
}

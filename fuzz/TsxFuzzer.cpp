// Feeds arbitrary bytes to the reader of tileset files (.tsx), the way map
// loading reads a tileset the map names.
#include "FuzzCheck.hpp"

#include "assets/TmxMap.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The prefix and the input go into one buffer with a zero at its end, because parseTsx gets only a
// pointer and no length. The prefix is measured with strlen, so it cannot hold a zero itself,
// while zeros inside the input are copied as they are.
bool parseBytes(const char* prefix, const std::uint8_t* data, std::size_t size, TmxTileset& tileset,
                std::string& error)
{
    std::vector<char> text(prefix, prefix + std::strlen(prefix));
    text.insert(text.end(), data, data + size);
    text.push_back('\0');
    return parseTsx(text.data(), tileset, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TmxTileset tileset;
    // Set before parsing and compared afterwards, for refused input as well as accepted.
    tileset.firstGid = 7;
    std::string error;
    bool accepted = parseBytes("", data, size, tileset, error);
    fuzzCheck(accepted == error.empty(), "a tileset is accepted exactly when no problem is reported");
    fuzzCheck(tileset.firstGid == 7, "the tileset file leaves the firstgid the map gave");

    // The size is tested first, so memcmp never reads past an input shorter than three bytes.
    // Input that already starts with the mark is left out, as a second one in front would make a
    // different case.
    bool startsWithMark = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    if (!startsWithMark)
    {
        TmxTileset marked;
        std::string markedError;
        bool markedAccepted = parseBytes("\xEF\xBB\xBF", data, size, marked, markedError);
        fuzzCheck(accepted == markedAccepted, "a byte order mark does not change whether the tileset is accepted");
        if (accepted)
            fuzzCheck(marked.name == tileset.name && marked.imageSource == tileset.imageSource &&
                          marked.tileWidth == tileset.tileWidth && marked.margin == tileset.margin &&
                          marked.spacing == tileset.spacing,
                      "a byte order mark does not change the tileset");
    }
    return 0;
}

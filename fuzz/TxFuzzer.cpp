// Feeds arbitrary bytes to the reader of object template files (.tx), the
// way map loading reads the template an object names.
#include "FuzzCheck.hpp"

#include "assets/TmxMap.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

bool parseBytes(const char* prefix, const std::uint8_t* data, std::size_t size, TmxObject& object,
                std::string& error)
{
    std::vector<char> text(prefix, prefix + std::strlen(prefix));
    text.insert(text.end(), data, data + size);
    text.push_back('\0');
    return parseTx(text.data(), object, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The object's own position comes from the map, never from its template.
    TmxObject object;
    object.x = 11;
    object.y = 12;
    std::string error;
    bool accepted = parseBytes("", data, size, object, error);
    fuzzCheck(accepted == error.empty(), "a template is accepted exactly when no problem is reported");
    fuzzCheck(object.x == 11 && object.y == 12, "a template leaves the object's position alone");

    if (accepted)
    {
        // A property name appears once: the object's own replaces the template's.
        for (std::size_t i = 0; i < object.properties.size(); ++i)
        {
            for (std::size_t j = i + 1; j < object.properties.size(); ++j)
                fuzzCheck(object.properties[i].name != object.properties[j].name,
                          "each property name appears once");
        }
    }

    bool startsWithMark = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    if (!startsWithMark)
    {
        TmxObject marked;
        marked.x = 11;
        marked.y = 12;
        std::string markedError;
        bool markedAccepted = parseBytes("\xEF\xBB\xBF", data, size, marked, markedError);
        fuzzCheck(accepted == markedAccepted, "a byte order mark does not change whether the template is accepted");
        if (accepted)
            fuzzCheck(marked.name == object.name && marked.type == object.type &&
                          marked.properties.size() == object.properties.size(),
                      "a byte order mark does not change the template");
    }
    return 0;
}

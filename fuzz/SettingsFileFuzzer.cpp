// Feeds arbitrary bytes, as a settings file, to the reader, then checks that
// both kinds of rewrite keep every entry the format can hold.
#include "FuzzCheck.hpp"

#include "input/SettingsFile.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{

// One folder for the whole run, in memory where the machine has it: the
// writer syncs every file it replaces.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::filesystem::path base = "/dev/shm";
        std::error_code ignored;
        if (!std::filesystem::is_directory(base, ignored))
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "ostrel-fuzz-XXXXXX").string();
        fuzzCheck(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;
};

const std::string& scratch()
{
    static ScratchFolder folder;
    return folder.path;
}

void writeBytes(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    fuzzCheck(static_cast<bool>(out), "the input file can be written");
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::map<std::string, std::string> readEntries(const std::string& path)
{
    SettingsFile file;
    file.path = path;
    fuzzCheck(file.read(), "a file just written can be read");
    return file.entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = scratch() + "/input.txt";
    const std::string rewritten = scratch() + "/rewritten.txt";
    const std::string fresh = scratch() + "/fresh.txt";
    std::filesystem::remove(fresh);

    writeBytes(input, reinterpret_cast<const char*>(data), size);
    SettingsFile original;
    original.path = input;
    if (size > SettingsFile::sizeLimit)
    {
        fuzzCheck(!original.read() && original.entries.empty(), "a file above the size limit is refused whole");
        return 0;
    }
    fuzzCheck(original.read(), "an existing file can be read");
    fuzzCheck(!original.modified, "reading leaves nothing to save");

    // Every entry the reader makes can be written and read back.
    const std::map<std::string, std::string> representable = original.entries;
    for (const auto& [key, value] : original.entries)
    {
        fuzzCheck(!key.empty() && key[0] != '#', "no entry has an empty key or one that starts a comment");
        fuzzCheck(value.empty() || value.back() != '\r', "no value keeps the carriage return of its line end");
    }

    // No file at the path: every entry is written, sorted by key, unless that
    // would make a file the reader refuses.
    original.path = fresh;
    if (!original.write())
    {
        fuzzCheck(!std::filesystem::exists(fresh), "a new file too large to read is not written");
        return 0;
    }
    fuzzCheck(readEntries(fresh) == representable, "a new file keeps every entry");

    // Over a copy of the input: its comments and order are kept, its entries
    // too; a rewrite too large to read leaves the file as it was.
    writeBytes(rewritten, reinterpret_cast<const char*>(data), size);
    original.path = rewritten;
    if (!original.write())
    {
        const std::string kept = readBytes(rewritten);
        fuzzCheck(kept.size() == size && kept.compare(0, size, reinterpret_cast<const char*>(data), size) == 0,
                  "a rewrite too large to read leaves the old file whole");
        return 0;
    }
    fuzzCheck(readEntries(rewritten) == representable, "a rewritten file keeps every entry");

    // A second rewrite of a rewritten file changes nothing.
    const std::string once = readBytes(rewritten);
    SettingsFile again;
    again.path = rewritten;
    fuzzCheck(again.read(), "a rewritten file can be read");
    fuzzCheck(again.write(), "a rewritten file can be rewritten");
    fuzzCheck(readBytes(rewritten) == once, "rewriting is stable");
    return 0;
}

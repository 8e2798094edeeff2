/*
 * Points OpenAL Soft at a temporary configuration whose wave driver writes to a file.
 */
#include "support/ProcessAudio.hpp"

#include "support/TempFolder.hpp"

#include <cstdlib>
#include <fstream>

namespace
{
class AudioFolder
{
public:
    AudioFolder() : folder("ostrel-audio")
    {
        // The path must be set before the configuration text that names it is written.
        outputPath = folder.file("out.wav");
        std::ofstream config(configPath());
        config << "drivers = wave\n[wave]\nfile = " << outputPath << "\n";
    }

    std::string configPath() const { return folder.file("alsoft.conf"); }

    TempFolder folder;
    std::string outputPath;
};
} // namespace

const std::string& useProcessAudio()
{
    // Built on the first call only, so later calls return the same path.
    static AudioFolder audio;
    // Must be in place before the first audio call of the process.
    setenv("ALSOFT_CONF", audio.configPath().c_str(), 1);
    return audio.outputPath;
}

#pragma once

#include <iosfwd>
#include <string>

// Plays a replay file's game without a window, as fast as it goes, on the
// map it names in the runtime tree's maps folder.
class ReplayCheck
{
public:
    // "steps N checksum HEX" on `out` and 0; one line starting "Error:" on
    // `errors` and 1 for a file that holds no game this game can play.
    static int run(const std::string& path, std::ostream& out, std::ostream& errors);
};

/*
 * Lists the levels that can be offered and picks the one to play. `find` runs `inspect` on each
 * shipped map and then on each map in the player's own folder. `inspect` reads and parses a file,
 * and records why it can't be played instead of failing, so a broken map stays in the list with
 * its reason. `choose` then relies on that order, shipped levels first, to settle equal file names
 * and to find its fallback.
 */
#include "assets/LevelList.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "assets/TmxMap.hpp"
#include "core/Debug.hpp"
#include "core/RegularFile.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

namespace
{

// As large as the game reads a map.
constexpr std::size_t mapSizeLimit = 16 * 1024 * 1024;

// Adds an "s" for every count but 1, so 0 gives "0 players" and 1 gives "1 player".
std::string plural(std::size_t count, const std::string& word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Gives one entry for each Player object, in map order and with duplicates kept. An object whose
// PlayerID is absent or is no number still counts, as -1, which lets playersProblem tell a map
// without players from one with bad ids.
std::vector<int> playerIdsOf(const TmxMap& map)
{
    std::vector<int> ids;
    for (const TmxObjectGroup& group : map.objectGroups)
    {
        for (const TmxObject& object : group.objects)
        {
            if (object.type != "Player")
                continue;
            int id = -1;
            for (const TmxProperty& property : object.properties)
            {
                if (property.name != "PlayerID")
                    continue;
                try
                {
                    // std::stoi throws invalid_argument or out_of_range, both of which are
                    // logic_errors. It stops at the first character that is no digit, so "2x"
                    // reads as 2.
                    id = std::stoi(property.value);
                }
                catch (const std::logic_error&)
                {
                    id = -1;
                }
            }
            ids.push_back(id);
        }
    }
    return ids;
}

} // namespace

const std::vector<std::string>& LevelList::shippedFiles()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> files(std::begin(assetFiles::shippedLevels),
                                                std::end(assetFiles::shippedLevels));
    return files;
}

// Returns an empty string when every seat from 0 to players - 1 is taken. Ids outside that range
// are ignored and duplicates count once: for two players, the ids 0, 0 and 5 fill one seat and
// give "it has 1 Player for 2 players".
std::string LevelList::playersProblem(const std::vector<int>& playerIds, unsigned players)
{
    if (playerIds.empty())
        return "it has no Player object";
    std::set<int> seats;
    for (int id : playerIds)
    {
        if (id >= 0 && static_cast<unsigned>(id) < players)
            seats.insert(id);
    }
    if (seats.size() < players)
        return "it has " + plural(seats.size(), "Player") + " for " + plural(players, "player");
    return {};
}

Level LevelList::inspect(const std::string& path, const std::string& file, bool shipped, unsigned players)
{
    Level level;
    level.file = file;
    level.path = path;
    level.shipped = shipped;
    // The file name stands in until the map's own name is known, so a level that fails to load can
    // still be named in the log.
    level.name = file;

    std::string text;
    std::string reason;
    if (!RegularFile::readWithReason(path, mapSizeLimit, text, reason))
    {
        level.problem = reason;
        return level;
    }
    const std::string::size_type slash = path.rfind('/');
    // Keeps the trailing slash: "maps/a.tmx" gives "maps/", and a path without a slash gives an
    // empty directory.
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::unique_ptr<TmxMap> map = parseTmx(text.data(), directory, reason);
    if (!map)
    {
        level.problem = reason;
        return level;
    }
    for (const TmxProperty& property : map->properties)
    {
        if (property.name == "name" && !property.value.empty())
            level.name = property.value;
    }
    level.problem = playersProblem(playerIdsOf(*map), players);
    return level;
}

// Both folders must end in a slash, as file names are appended to them directly.
std::vector<Level> LevelList::find(const std::string& mapFolder, const std::string& levelFolder, unsigned players)
{
    std::vector<Level> levels;
    for (const std::string& file : shippedFiles())
        levels.push_back(inspect(mapFolder + file, file, true, players));

    std::vector<std::string> ownFiles;
    std::error_code error;
    // The error code keeps a missing or unreadable folder from throwing: the loop then ends and
    // the shipped levels remain.
    for (std::filesystem::directory_iterator entry(levelFolder, error), end; !error && entry != end;
         entry.increment(error))
    {
        const std::filesystem::path& found = entry->path();
        if (found.extension() == ".tmx")
            ownFiles.push_back(found.filename().string());
    }
    // A directory is walked in no particular order, so sorting keeps the list the same from run to
    // run.
    std::sort(ownFiles.begin(), ownFiles.end());
    for (const std::string& file : ownFiles)
        levels.push_back(inspect(levelFolder + file, file, false, players));

    for (const Level& level : levels)
    {
        Debug::log<AssetManager>("Level \"" + level.name + "\" from " + level.path, LogLevel::Info);
        if (!level.playable())
            Debug::log<AssetManager>("Level \"" + level.name + "\" from " + level.path +
                                         " cannot be played: " + level.problem,
                                     LogLevel::Warning);
    }
    return levels;
}

// The result points into `levels`, so it holds only while that vector lives unchanged. It is null
// when neither the wanted level nor the fallback can be played.
const Level* LevelList::choose(const std::vector<Level>& levels, const std::string& file)
{
    const Level* first = nullptr;
    for (const Level& level : levels)
    {
        if (level.shipped && !first)
            first = &level;
    }
    // An empty name asks for the default, the first shipped level, and nothing is logged if that
    // can't be played.
    if (file.empty())
        return first && first->playable() ? first : nullptr;

    const Level* chosen = nullptr;
    for (const Level& level : levels)
    {
        // One's own level of a shipped level's name comes second.
        if (level.file == file && !chosen)
            chosen = &level;
    }
    if (chosen && chosen->playable())
        return chosen;
    // Tells a level that was found but has a problem from one that isn't in the list; both
    // warnings below use it.
    const std::string why = chosen ? "cannot be played: " + chosen->problem : "is not found";
    if (first && first->playable())
    {
        Debug::log<AssetManager>("Level " + file + " " + why + "; playing \"" + first->name +
                                     "\" instead",
                                 LogLevel::Warning);
        return first;
    }
    Debug::log<AssetManager>("Level " + file + " " + why + "; no shipped level can be played either",
                             LogLevel::Warning);
    return nullptr;
}

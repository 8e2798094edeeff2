#pragma once

#include <string>
#include <vector>

// One arena the game can offer: a map shipped with the game or one of the
// player's own in the levels folder.
struct Level
{
    // The file name, which the settings' "level" keeps.
    std::string file;
    std::string path;
    // The map's "name" property, else its file name.
    std::string name;
    bool shipped = false;
    // Why it cannot be played by the players in the game; empty when it can.
    std::string problem;
    bool playable() const { return problem.empty(); }
};

// The arenas on offer: the shipped maps in their order, then every .tmx of
// the levels folder by file name. Each found is logged, and one that cannot
// be played says why.
class LevelList
{
public:
    // The maps the game ships, the first of them the default.
    static const std::vector<std::string>& shippedFiles();

    // `mapFolder` and `levelFolder` end in "/"; a levels folder that does not
    // exist holds no level.
    static std::vector<Level> find(const std::string& mapFolder, const std::string& levelFolder, unsigned players);
    // The map at `path` read as a level for `players` players.
    static Level inspect(const std::string& path, const std::string& file, bool shipped, unsigned players);
    // Why a map with these Player objects cannot be played by `players`
    // players; empty when it can. Ids at or past `players` sit the game out.
    static std::string playersProblem(const std::vector<int>& playerIds, unsigned players);

    // The playable level of that file name; else the first shipped one,
    // with a Warning saying why (none when `file` is empty). Null when not
    // even that one can be played.
    static const Level* choose(const std::vector<Level>& levels, const std::string& file);
};

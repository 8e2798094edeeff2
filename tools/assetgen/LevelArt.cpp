#include "assetgen/LevelArt.hpp"

#include "assetgen/Random.hpp"
#include "assetgen/TileArt.hpp"
#include "assets/AssetFiles.hpp"

#include <fstream>
#include <sstream>
#include <vector>

namespace
{

// Every arena fills the screen as the first one does: 60 x 34 tiles of 32
// pixels, walled all round.
const int columns = 60;
const int rows = 34;
const int S = tile::tileSize;
const int width = columns * S;
const int height = rows * S;

struct Rect
{
    int x, y, w, h; // in tiles
};

struct Spawner
{
    int x, y;         // pixels
    float fx, fy;     // facing
    float fullAngle;
};

struct Arena
{
    const char* file;
    const char* name;
    std::uint64_t seed;
    // Walls inside the border, in the top-left quarter: the other three
    // quarters are their mirror images.
    std::vector<Rect> quarterWalls;
    // Player 1's place (the centre of the character, in pixels) in the
    // top-left quarter; the others stand at its mirror images.
    int playerX, playerY;
    // Spawners along the top and the left wall of the top-left half; the
    // bottom and right walls get their mirror images.
    std::vector<int> topSpawnerX;
    std::vector<int> leftSpawnerY;
    float topAngle, leftAngle;
};

class Grid
{
public:
    Grid() : wall(columns * rows, false) {}

    bool isWall(int x, int y) const
    {
        // Beyond the map counts as wall, so the border's pieces close off.
        if (x < 0 || y < 0 || x >= columns || y >= rows)
            return true;
        return wall[y * columns + x];
    }
    void set(const Rect& r)
    {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (x >= 0 && y >= 0 && x < columns && y < rows)
                    wall[y * columns + x] = true;
    }

private:
    std::vector<bool> wall;
};

// The four mirror images of a quarter's rectangle (fewer where it meets
// itself across a middle line).
std::vector<Rect> mirrored(const Rect& r)
{
    const Rect flippedX{columns - r.x - r.w, r.y, r.w, r.h};
    const Rect flippedY{r.x, rows - r.y - r.h, r.w, r.h};
    const Rect flippedBoth{columns - r.x - r.w, rows - r.y - r.h, r.w, r.h};
    std::vector<Rect> all{r};
    for (const Rect& other : {flippedX, flippedY, flippedBoth})
    {
        bool known = false;
        for (const Rect& seen : all)
            known = known || (seen.x == other.x && seen.y == other.y);
        if (!known)
            all.push_back(other);
    }
    return all;
}

int wallPiece(const Grid& grid, int x, int y)
{
    int mask = 0;
    if (grid.isWall(x, y - 1))
        mask |= 1;
    if (grid.isWall(x + 1, y))
        mask |= 2;
    if (grid.isWall(x, y + 1))
        mask |= 4;
    if (grid.isWall(x - 1, y))
        mask |= 8;
    return tile::wallFirst + mask;
}

int floorPiece(const Grid& grid, int x, int y, Random& random)
{
    const bool north = grid.isWall(x, y - 1);
    const bool west = grid.isWall(x - 1, y);
    if (north && west)
        return tile::floorShadowNorthWest;
    if (north)
        return tile::floorShadowNorth;
    if (west)
        return tile::floorShadowWest;
    if (grid.isWall(x - 1, y - 1))
        return tile::floorShadowCorner;
    const int roll = random.below(100);
    if (roll < 4)
        return tile::floorCracked;
    if (roll < 7)
        return tile::floorMossy;
    if (roll < 10)
        return tile::floorWorn;
    if (roll < 11)
        return tile::floorMoss2;
    return tile::floorPlain + random.below(4);
}

void writeLayer(std::ostream& out, int id, const char* name, const std::vector<int>& gids)
{
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << columns << "\" height=\"" << rows
        << "\">\n  <data encoding=\"csv\">\n";
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < columns; ++x)
        {
            out << gids[y * columns + x];
            if (x + 1 < columns || y + 1 < rows)
                out << ",";
        }
        out << "\n";
    }
    out << "</data>\n </layer>\n";
}

class ObjectWriter
{
public:
    explicit ObjectWriter(std::ostream& stream) : out(stream) {}

    void player(int id, int centreX, int centreY)
    {
        open("Player", centreX - 32, centreY - 32, 64, 64);
        out << "   <property name=\"PlayerID\" type=\"int\" value=\"" << id << "\"/>\n"
            << "   <property name=\"Texture\" value=\"" << assetFiles::characters[id] << "\"/>\n";
        close();
    }
    void spawner(const Spawner& s)
    {
        open("Spawner", s.x, s.y, 16, 16);
        out << "   <property name=\"FacingX\" type=\"float\" value=\"" << s.fx << "\"/>\n"
            << "   <property name=\"FacingY\" type=\"float\" value=\"" << s.fy << "\"/>\n"
            << "   <property name=\"Fullangle\" type=\"float\" value=\"" << s.fullAngle << "\"/>\n";
        close();
    }
    void blocker(const Rect& r)
    {
        out << "  <object id=\"" << next++ << "\" name=\"Blocker\" type=\"Blocker\" x=\"" << r.x * S << "\" y=\""
            << r.y * S << "\" width=\"" << r.w * S << "\" height=\"" << r.h * S << "\"/>\n";
    }
    int nextId() const { return next; }

private:
    void open(const char* type, int x, int y, int w, int h)
    {
        out << "  <object id=\"" << next++ << "\" name=\"" << type << "\" type=\"" << type << "\" x=\"" << x
            << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h << "\">\n   <properties>\n";
    }
    void close() { out << "   </properties>\n  </object>\n"; }

    std::ostream& out;
    int next = 1;
};

bool writeArena(const std::string& assetDirectory, const Arena& arena)
{
    Grid grid;
    std::vector<Rect> walls = {{0, 0, columns, 1}, {0, rows - 1, columns, 1}, {0, 1, 1, rows - 2},
                               {columns - 1, 1, 1, rows - 2}};
    for (const Rect& quarter : arena.quarterWalls)
        for (const Rect& r : mirrored(quarter))
            walls.push_back(r);
    for (const Rect& r : walls)
        grid.set(r);

    // A spawner's bullets leave from its top-left corner, a bullet being as
    // large as a spawner: the mirror image of the corner at x is at
    // width - x - spawnerSize, so that the bullets' paths mirror too.
    const int spawnerSize = 16;
    const auto mirrorX = [&](int x) { return width - x - spawnerSize; };
    const auto mirrorY = [&](int y) { return height - y - spawnerSize; };
    const int inWall = 8;
    std::vector<Spawner> spawners;
    for (int x : arena.topSpawnerX)
    {
        spawners.push_back({x, inWall, 0, 1, arena.topAngle});
        spawners.push_back({x, mirrorY(inWall), 0, -1, arena.topAngle});
        spawners.push_back({mirrorX(x), inWall, 0, 1, arena.topAngle});
        spawners.push_back({mirrorX(x), mirrorY(inWall), 0, -1, arena.topAngle});
    }
    for (int y : arena.leftSpawnerY)
    {
        spawners.push_back({inWall, y, 1, 0, arena.leftAngle});
        spawners.push_back({mirrorX(inWall), y, -1, 0, arena.leftAngle});
        spawners.push_back({inWall, mirrorY(y), 1, 0, arena.leftAngle});
        spawners.push_back({mirrorX(inWall), mirrorY(y), -1, 0, arena.leftAngle});
    }

    Random random(arena.seed);
    std::vector<int> background(columns * rows);
    std::vector<int> foreground(columns * rows, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            background[y * columns + x] =
                1 + (grid.isWall(x, y) ? wallPiece(grid, x, y) : floorPiece(grid, x, y, random));
    // The ports the bullets leave from are set into the walls.
    for (const Spawner& s : spawners)
    {
        const int x = s.x / S;
        const int y = s.y / S;
        int port = tile::turretRound;
        if (s.fy > 0)
            port = tile::turretDown;
        else if (s.fy < 0)
            port = tile::turretUp;
        else if (s.fx > 0)
            port = tile::turretRight;
        else if (s.fx < 0)
            port = tile::turretLeft;
        background[y * columns + x] = 1 + port;
    }
    // Banners hang on the top wall and vines on the inner walls' faces,
    // over whoever passes.
    for (int x = 4; x < columns - 4; x += 9)
        foreground[columns + x] = 1 + tile::banner;
    for (int y = 2; y < rows - 1; ++y)
        for (int x = 1; x < columns - 1; ++x)
            if (grid.isWall(x, y - 1) && !grid.isWall(x, y) && y - 1 > 0 && random.below(6) == 0)
                foreground[y * columns + x] = 1 + (random.below(2) ? tile::vinesLeft : tile::vinesRight);

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" tiledversion=\"1.10.1\" orientation=\"orthogonal\" renderorder=\"right-down\" "
        << "width=\"" << columns << "\" height=\"" << rows << "\" tilewidth=\"" << S << "\" tileheight=\"" << S
        << "\" infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"@NEXT@\">\n"
        << " <properties>\n  <property name=\"name\" value=\"" << arena.name << "\"/>\n </properties>\n"
        << " <tileset firstgid=\"1\" name=\"arena\" tilewidth=\"" << S << "\" tileheight=\"" << S
        << "\" tilecount=\"" << tile::columns * tile::rows << "\" columns=\"" << tile::columns << "\">\n"
        << "  <image source=\"arena_tiles.png\" width=\"" << tile::columns * S << "\" height=\""
        << tile::rows * S << "\"/>\n </tileset>\n";
    writeLayer(out, 1, "Background", background);
    writeLayer(out, 2, "Foreground", foreground);
    out << " <objectgroup id=\"3\" name=\"Objects\">\n";
    ObjectWriter objects(out);
    const int px = arena.playerX;
    const int py = arena.playerY;
    objects.player(0, px, py);
    objects.player(1, width - px, py);
    objects.player(2, px, height - py);
    objects.player(3, width - px, height - py);
    for (const Spawner& s : spawners)
        objects.spawner(s);
    for (const Rect& r : walls)
        objects.blocker(r);
    out << " </objectgroup>\n</map>\n";

    std::string text = out.str();
    text.replace(text.find("@NEXT@"), 6, std::to_string(objects.nextId()));
    std::ofstream file(assetDirectory + "/" + assetFiles::mapFolder + arena.file, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

} // namespace

bool generateLevels(const std::string& assetDirectory)
{
    const int midY = height / 2;
    const std::vector<Arena> arenas = {
        // Nothing to hide behind: bullets from every side.
        {"field.tmx", "Open Field", 601u, {}, 704, 384, {448, 768}, {352}, 70, 60},
        // Rows of square pillars to weave between.
        {"pillars.tmx",
         "Pillars",
         602u,
         {{8, 6, 3, 3}, {19, 6, 3, 3}, {8, 13, 3, 3}, {19, 13, 3, 3}, {28, 9, 2, 2}},
         448, 384, {640, 896}, {256}, 60, 60},
        // Long walls split the arena into four lanes, open at both ends and
        // in the middle.
        {"corridors.tmx",
         "Corridors",
         603u,
         {{4, 8, 22, 1}, {4, 16, 22, 1}},
         480, 400, {384, 800}, {160, 400}, 50, 40},
        // A ring of walls round a central block, opened at its four sides.
        {"ring.tmx",
         "The Ring",
         604u,
         {{14, 7, 12, 1}, {14, 7, 1, 7}, {26, 15, 4, 4}},
         704, 352, {320, 832}, {300}, 70, 60},
        // Four blocks leave a cross of open floor and a square in its middle.
        {"crossroads.tmx",
         "Crossroads",
         605u,
         {{6, 5, 16, 8}},
         960 - 320, midY - 96, {256, 832}, {544 - 128}, 60, 50},
    };
    for (const Arena& arena : arenas)
    {
        if (!writeArena(assetDirectory, arena))
            return false;
    }
    return true;
}

/*
 * Turns a replay into bytes and back, and ties it to the map it was recorded on. The bytes are a
 * header, then one run-length list per player, then a hash of what stands before it. save checks
 * the replay, encodes it and swaps the file in; load reads the file, decodes it and looks for a
 * folder holding the same map content. The decoding helpers share one Reader and must run in the
 * order the fields were written, as its position and first problem carry over from one to the
 * next.
 */
#include "replay/ReplayFile.hpp"

#include "core/ContentHash.hpp"
#include "core/Hexadecimal.hpp"
#include "core/RegularFile.hpp"
#include "core/SeatInput.hpp"
#include "replay/Replay.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{

constexpr char magic[8] = {'O', 'S', 'T', 'R', 'E', 'L', 'R', 'P'};
// One run: input bits, stick X, stick Y and a four-byte length, 7 bytes in all.
constexpr std::size_t runBytes = 1 + 1 + 1 + 4;
constexpr std::size_t checkBytes = 8;
constexpr std::size_t largestHeader = sizeof magic + 4 + 8 + 1 + 1 + 4 + 2 + ReplayFile::maxMapFileName + 8 + 4;
// Far beyond any map the game loads: a larger file cannot be the one recorded.
constexpr std::size_t hashedMapLimit = 64 * 1024 * 1024;

// Writes the lowest byte first whatever the machine's own order, so 0x0102 in two bytes becomes 02
// 01. Bits that do not fit in `size` bytes are lost, so the value must be in range beforehand.
void put(std::string& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads the fields in order and keeps the first problem it meets; once there
// is one, every further read gives 0.
class Reader
{
public:
    explicit Reader(const std::string& bytes) : bytes(bytes) {}

    // `what` names the field for the message when the file ends inside it.
    std::uint64_t number(std::size_t size, const char* what)
    {
        if (!fits(size, what))
            return 0;
        std::uint64_t value = 0;
        // Goes through unsigned char because, where char is signed, a byte from 0x80 up would be
        // sign-extended and set the higher bits too.
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[position + i])) << (8 * i);
        position += size;
        return value;
    }

    std::string text(std::size_t size, const char* what)
    {
        if (!fits(size, what))
            return "";
        std::string value = bytes.substr(position, size);
        position += size;
        return value;
    }

    // Whether `size` more bytes are there; a truncation problem otherwise.
    bool fits(std::size_t size, const std::string& what)
    {
        if (!problem.empty())
            return false;
        // position never passes the end, so the subtraction cannot wrap, while position + size
        // could overflow for a huge size.
        if (bytes.size() - position < size)
        {
            fail("truncated: the file ends inside " + what);
            return false;
        }
        return true;
    }

    void fail(std::string message)
    {
        if (problem.empty())
            problem = std::move(message);
    }

    const std::string& bytes;
    std::size_t position = 0;
    std::string problem;
};

std::string playerName(unsigned player)
{
    return "player " + std::to_string(player + 1);
}

// The name is appended to a map folder, so a separator or ".." would lead out of that folder.
// Bytes from 0x80 up pass, which lets UTF-8 names through.
bool isPlainFileName(const std::string& name)
{
    if (name.empty() || name.size() > ReplayFile::maxMapFileName || name == "." || name == "..")
        return false;
    for (char c : name)
    {
        // No folders, and nothing that could break a log line.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// A lean only with the Stick bit, and within the stick's steps: what the
// game records, and the one way to write each input.
bool isPlainLean(const SeatInput& input)
{
    if (!input.has(PlayerInput::Stick))
        return input.stickX == 0 && input.stickY == 0;
    return input.stickX >= -SeatInput::stickSteps && input.stickY >= -SeatInput::stickSteps;
}

std::uint32_t readMagicAndVersion(Reader& in)
{
    // Compares only as many bytes as there are: a file of three matching bytes is reported as
    // truncated by the read below, not as another kind of file.
    const std::size_t present = std::min(in.bytes.size(), sizeof magic);
    if (std::memcmp(in.bytes.data(), magic, present) != 0)
    {
        in.fail("not an Ostrel replay (wrong magic number)");
        return 0;
    }
    in.text(sizeof magic, "its magic number");
    const auto version = static_cast<std::uint32_t>(in.number(4, "its format version"));
    if (in.problem.empty() && (version < ReplayFile::oldestVersion || version > ReplayFile::version))
        in.fail("replay format version " + std::to_string(version) + "; this game reads versions " +
                std::to_string(ReplayFile::oldestVersion) + " to " + std::to_string(ReplayFile::version));
    return version;
}

void readSettings(Reader& in, Replay& replay, std::uint32_t version)
{
    replay.seed = in.number(8, "its seed");
    replay.players = static_cast<unsigned>(in.number(1, "its player count"));
    if (in.problem.empty() && (replay.players < 1 || replay.players > Replay::maxPlayers))
        return in.fail("absurd player count " + std::to_string(replay.players) + " (1 to 4)");
    // Earlier versions have neither field; the defaults of Replay then stand, all seats in play
    // and no held fire.
    if (version >= 2)
    {
        replay.seatsInPlay = static_cast<std::uint8_t>(in.number(1, "its seats in play"));
        if (in.problem.empty() && (replay.seatsInPlay == 0 || replay.seatsInPlay > Replay::allSeats))
            return in.fail("absurd seats in play 0x" + hexadecimal(replay.seatsInPlay).substr(14));
        replay.holdFireSteps = static_cast<std::uint32_t>(in.number(4, "its steps of held fire"));
    }

    const auto nameLength = static_cast<std::size_t>(in.number(2, "the length of its map file name"));
    if (in.problem.empty() && (nameLength < 1 || nameLength > ReplayFile::maxMapFileName))
        return in.fail("absurd map file name length " + std::to_string(nameLength) + " (1 to " +
                       std::to_string(ReplayFile::maxMapFileName) + ")");
    replay.mapFile = in.text(nameLength, "its map file name");
    if (in.problem.empty() && !isPlainFileName(replay.mapFile))
        return in.fail("its map file name is not a plain file name");
    replay.mapHash = in.number(8, "its map hash");
}

void readPlayerInputs(Reader& in, Replay& replay, unsigned player)
{
    const std::string whose = "the inputs of " + playerName(player);
    const std::size_t stepCount = replay.steps.size();
    const auto runs = static_cast<std::size_t>(in.number(4, ("the run count of " + playerName(player)).c_str()));
    if (!in.problem.empty())
        return;
    // A run covers at least one step, so there cannot be more runs than steps, and there are no
    // runs only when there are no steps.
    if (runs > stepCount || (runs == 0) != (stepCount == 0))
        return in.fail("absurd run count " + std::to_string(runs) + " for " + playerName(player) + " (1 to the " +
                       std::to_string(stepCount) + " steps)");
    // Checked before a byte is read, so the count cannot make it read on.
    if (!in.fits(runs * runBytes, whose))
        return;

    std::size_t step = 0;
    for (std::size_t run = 0; run < runs && in.problem.empty(); ++run)
    {
        SeatInput input;
        input.bits = static_cast<std::uint8_t>(in.number(1, whose.c_str()));
        input.stickX = static_cast<std::int8_t>(static_cast<std::uint8_t>(in.number(1, whose.c_str())));
        input.stickY = static_cast<std::int8_t>(static_cast<std::uint8_t>(in.number(1, whose.c_str())));
        const auto length = static_cast<std::size_t>(in.number(4, whose.c_str()));
        if ((input.bits & ~PlayerInput::All) != 0)
            return in.fail("unknown input bits 0x" + hexadecimal(input.bits).substr(14) + " for " +
                           playerName(player));
        if (!isPlainLean(input))
            return in.fail("a stick lean that is no stick's (" + std::to_string(input.stickX) + ", " +
                           std::to_string(input.stickY) + ") for " + playerName(player));
        // With 5 steps, lengths 3 and 2 fill steps 0 to 2 and 3 to 4. A second length of 3 is
        // refused here, as only 5 - 3 = 2 are left; this also keeps the writes below inside the
        // vector.
        if (length == 0 || length > stepCount - step)
            return in.fail(whose + " do not add up to its " + std::to_string(stepCount) + " steps");
        for (std::size_t end = step + length; step < end; ++step)
            replay.steps[step][player] = input;
    }
    // Catches runs that end early, such as 3 and 1 for 5 steps.
    if (in.problem.empty() && step != stepCount)
        in.fail(whose + " do not add up to its " + std::to_string(stepCount) + " steps");
}

void readInputs(Reader& in, Replay& replay)
{
    const auto stepCount = static_cast<std::size_t>(in.number(4, "its step count"));
    if (!in.problem.empty())
        return;
    if (stepCount > Replay::maxSteps)
        return in.fail("absurd step count " + std::to_string(stepCount) + " (at most " +
                       std::to_string(Replay::maxSteps) + ")");
    // The steps must all exist before the first run is read, because the file goes player by
    // player while the memory goes step by step. Players beyond the count keep default inputs.
    replay.steps.assign(stepCount, Replay::StepInputs{});
    for (unsigned player = 0; player < replay.players && in.problem.empty(); ++player)
        readPlayerInputs(in, replay, player);
}

void readContentCheck(Reader& in)
{
    // Taken before the check is read, so the hash covers the bytes up to the check and not the
    // check itself.
    const std::size_t checked = in.position;
    const std::uint64_t check = in.number(checkBytes, "its content check");
    if (!in.problem.empty())
        return;
    if (check != contentHash(in.bytes.data(), checked))
        return in.fail("corrupt: its content check does not match");
    if (in.position != in.bytes.size())
        in.fail("corrupt: " + std::to_string(in.bytes.size() - in.position) + " bytes after its content check");
}

// Joins equal neighbouring inputs of one player: A A A B B becomes two runs of lengths 3 and 2.
// The runs gather in a string of their own because their count goes in front of them and is known
// only at the end.
void encodeRuns(std::string& bytes, const Replay& replay, unsigned player)
{
    std::string runs;
    std::uint32_t count = 0;
    for (std::size_t step = 0; step < replay.steps.size();)
    {
        const SeatInput& input = replay.steps[step][player];
        std::size_t end = step + 1;
        while (end < replay.steps.size() && replay.steps[end][player] == input)
            ++end;
        put(runs, input.bits, 1);
        put(runs, static_cast<std::uint8_t>(input.stickX), 1);
        put(runs, static_cast<std::uint8_t>(input.stickY), 1);
        put(runs, end - step, 4);
        ++count;
        step = end;
    }
    put(bytes, count, 4);
    bytes += runs;
}

// Written beside the target and renamed over it once complete, so a crash or
// a full disk never leaves half a replay; mkostemp's fresh name (O_EXCL)
// cannot have been planted as a link.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& problem)
{
    // In the same folder, so that the rename stays within one file system and replaces the old
    // file in one step. mkostemp writes the final name over the X's in place.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        problem = path + ": cannot create a temporary file: " + std::strerror(errno);
        return false;
    }
    bool saved = fchmod(descriptor, 0644) == 0;
    for (std::size_t written = 0; saved && written < bytes.size();)
    {
        // write may take only part of the bytes, so the loop goes on from where it stopped. An
        // interrupted call is repeated; another error, or a result of 0, ends the loop.
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        saved = result > 0;
        written += saved ? static_cast<std::size_t>(result) : 0;
    }
    // The content must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    saved = saved && fsync(descriptor) == 0;
    // close stands first so that it runs even after a failure; the other way round, && would skip
    // it and leak the descriptor.
    saved = ::close(descriptor) == 0 && saved;
    saved = saved && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!saved)
    {
        problem = path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
    }
    return saved;
}

} // namespace

// The worst case is four players whose input changes on every step: 4 * (4 + 864000 * 7) =
// 24192016 bytes, plus header and check. load passes this as its reading limit.
const std::size_t ReplayFile::maxFileSize =
    largestHeader + Replay::maxPlayers * (4 + Replay::maxSteps * runBytes) + checkBytes;

// Writes the current version. It checks nothing but the cap on players, so the lengths must
// already fit their fields; save calls isValid first.
std::string ReplayFile::encode(const Replay& replay)
{
    std::string bytes(magic, sizeof magic);
    put(bytes, version, 4);
    put(bytes, replay.seed, 8);
    put(bytes, replay.players, 1);
    put(bytes, replay.seatsInPlay, 1);
    put(bytes, replay.holdFireSteps, 4);
    put(bytes, replay.mapFile.size(), 2);
    bytes += replay.mapFile;
    put(bytes, replay.mapHash, 8);
    put(bytes, replay.steps.size(), 4);
    for (unsigned player = 0; player < replay.players && player < Replay::maxPlayers; ++player)
        encodeRuns(bytes, replay, player);
    put(bytes, contentHash(bytes), checkBytes);
    return bytes;
}

// No check is needed between the steps: after the first problem the later ones read nothing and
// leave that problem in place. The result goes into a local replay, so the caller's stays
// untouched on failure.
bool ReplayFile::decode(const std::string& bytes, Replay& replay, std::string& problem)
{
    Reader in(bytes);
    Replay read;
    const std::uint32_t version = readMagicAndVersion(in);
    readSettings(in, read, version);
    readInputs(in, read);
    readContentCheck(in);
    if (!in.problem.empty())
    {
        problem = in.problem;
        return false;
    }
    replay = std::move(read);
    return true;
}

// Holds the player count, map name, step count and inputs to limits the decoder also applies.
// `problem` must be empty on entry, since it doubles as the result.
bool ReplayFile::isValid(const Replay& replay, std::string& problem)
{
    if (replay.players < 1 || replay.players > Replay::maxPlayers)
        problem = "absurd player count " + std::to_string(replay.players) + " (1 to 4)";
    else if (!isPlainFileName(replay.mapFile))
        problem = "the map file name \"" + replay.mapFile + "\" is not a plain file name";
    else if (replay.steps.size() > Replay::maxSteps)
        problem = "more than " + std::to_string(Replay::maxSteps) + " steps";
    for (std::size_t step = 0; step < replay.steps.size() && problem.empty(); ++step)
    {
        for (unsigned player = 0; player < Replay::maxPlayers; ++player)
        {
            const SeatInput& input = replay.steps[step][player];
            // encode leaves absent players out, so an input held there would be lost without
            // notice.
            const bool absent = player >= replay.players;
            if ((input.bits & ~PlayerInput::All) != 0 || !isPlainLean(input) || (absent && input != SeatInput()))
                problem = "inputs that a file cannot hold for " + playerName(player) + " on step " +
                          std::to_string(step);
        }
    }
    return problem.empty();
}

bool ReplayFile::save(const std::string& path, const Replay& replay, std::string& problem)
{
    if (!isValid(replay, problem))
    {
        problem = path + ": " + problem;
        return false;
    }
    return replaceFile(path, encode(replay), problem);
}

bool ReplayFile::load(const std::string& path, const std::vector<std::string>& mapFolders, Replay& replay,
                      std::string& mapFolder, std::string& problem)
{
    std::string bytes;
    if (!RegularFile::read(path, maxFileSize, bytes, problem))
        return false;
    Replay read;
    std::string found;
    // Both must succeed before the outputs are set below, so a replay whose map is missing or
    // changed leaves the caller's replay and folder alone.
    if (!decode(bytes, read, problem) || !findMap(read, mapFolders, found, problem))
    {
        problem = path + ": " + problem;
        return false;
    }
    replay = std::move(read);
    mapFolder = found;
    return true;
}

bool ReplayFile::load(const std::string& path, const std::string& mapFolder, Replay& replay, std::string& problem)
{
    std::string found;
    return load(path, std::vector<std::string>{mapFolder}, replay, found, problem);
}

bool ReplayFile::hashMap(const std::string& path, std::uint64_t& hash, std::string& problem)
{
    std::string content;
    if (!RegularFile::read(path, hashedMapLimit, content, problem))
        return false;
    hash = contentHash(content);
    return true;
}

// Picks the first folder, in the order given, whose copy of the map has the recorded hash. Folders
// without a readable copy, or with other content under that name, are passed over, so a later
// match still counts.
bool ReplayFile::findMap(const Replay& replay, const std::vector<std::string>& mapFolders, std::string& mapFolder,
                         std::string& problem)
{
    std::string unreadable;
    std::string otherContent;
    for (const std::string& folder : mapFolders)
    {
        const bool endsInSlash = !folder.empty() && folder.back() == '/';
        std::uint64_t hash = 0;
        std::string reason;
        if (!hashMap(folder + (endsInSlash ? "" : "/") + replay.mapFile, hash, reason))
        {
            if (unreadable.empty())
                unreadable = reason;
            continue;
        }
        if (hash == replay.mapHash)
        {
            mapFolder = folder;
            return true;
        }
        if (otherContent.empty())
            otherContent = "recorded on another map: " + replay.mapFile + " had the hash " +
                           hexadecimal(replay.mapHash) + ", the one here has " + hexadecimal(hash);
    }
    // Other content says more than a missing map: if the first folder lacks the map and the second
    // holds a different one, the second is reported.
    problem = otherContent.empty() ? "its map cannot be read: " + unreadable : otherContent;
    return false;
}

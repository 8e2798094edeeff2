/*
 * Builds and removes a private runtime folder for a test, with the staged executable and assets
 * linked in and settings, logs and audio output kept as real files under one root. The
 * constructors delegate to the last one, which makes the folder, has it filled and writes the
 * settings. The path getters derive from the root, so the readers and writers agree on locations.
 * Asset changes first go through a shared step that swaps linked folders for real ones, which
 * keeps writes out of the staged files.
 */
#include "support/GameTree.hpp"

#include "support/TempFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const char* const keepVariable = "OSTREL_KEEP_TEST_TREES";

bool keepRequestedByEnvironment()
{
    const char* value = std::getenv(keepVariable);
    // The null test has to come first, because building a std::string from a null pointer is
    // undefined.
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

} // namespace

std::string defaultSettingsText()
{
    std::string path = std::string(OSTREL_SOURCE_DIR) + "/config/settings.txt";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Could not read the default settings " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string readTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A missing file gives the same empty text as an empty one, so callers cannot tell the two
    // apart.
    if (file)
        text << file.rdbuf();
    return text.str();
}

void writeTextFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    // Streams do not throw by default. A failed open leaves the stream in a failed state, so this
    // one test covers both the open and the insertion.
    if (!file)
        throw std::runtime_error("Could not write " + path);
}

GameTree::GameTree() : GameTree(defaultSettingsText())
{
}

GameTree::GameTree(const std::string& settingsText) : GameTree(settingsText, OSTREL_GAME_DIR)
{
}

GameTree::GameTree(const std::string& settingsText, const std::string& stagedGameDirectory)
    : stagedGame(stagedGameDirectory), root(TempFolder::make("ostrel-tree"))
{
    // The destructor does not run when this constructor throws, so a half-built folder has to be
    // removed here. The error_code overload keeps a failed removal from replacing the original
    // exception.
    try
    {
        build();
        writeSettings(settingsText);
    }
    catch (...)
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
        throw;
    }
}

GameTree::~GameTree()
{
    if (keepTree || keepRequestedByEnvironment())
        return;
    // A destructor must not let an exception out, hence the overload that reports through an error
    // code.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void GameTree::build()
{
    fs::create_directories(root + "/bin");
    fs::create_directories(root + "/assets");
    fs::create_directories(root + "/config");
    fs::create_directories(root + "/logs");

    std::string executable = stagedGame + "/bin/ostrel";
    // A symlink can be created even when its target does not exist, so without this test a missing
    // executable would only show up when the game is started.
    if (!fs::exists(executable))
        throw std::runtime_error("The staged executable " + executable + " is missing");
    fs::create_symlink(executable, executablePath());

    // Link every staged asset entry; the tree stays empty if nothing is staged.
    std::string stagedAssets = stagedGame + "/assets";
    if (fs::is_directory(stagedAssets))
    {
        for (const auto& entry : fs::directory_iterator(stagedAssets))
            fs::create_symlink(entry.path(), root + "/assets/" + entry.path().filename().string());
    }

    writeTextFile(audioConfigPath(), "drivers = wave\n\n[wave]\nfile = " + audioPath() + "\n");
}

const std::string& GameTree::path() const
{
    return root;
}

std::string GameTree::binDirectory() const
{
    return root + "/bin";
}

std::string GameTree::executablePath() const
{
    return root + "/bin/ostrel";
}

std::string GameTree::settingsPath() const
{
    return root + "/config/settings.txt";
}

std::string GameTree::logDirectory() const
{
    return root + "/logs";
}

std::string GameTree::logPath() const
{
    return root + "/logs/Release.log";
}

std::string GameTree::audioConfigPath() const
{
    return root + "/alsoft.conf";
}

std::string GameTree::audioPath() const
{
    return root + "/audio.wav";
}

void GameTree::writeSettings(const std::string& settingsText)
{
    writeTextFile(settingsPath(), settingsText);
}

void GameTree::copySettingsFrom(const std::string& sourceFile)
{
    // The constructor has already written a settings file, so the copy must be allowed to
    // overwrite it.
    fs::copy_file(sourceFile, settingsPath(), fs::copy_options::overwrite_existing);
}

void GameTree::removeSettings()
{
    fs::remove(settingsPath());
}

std::string GameTree::readSettings() const
{
    return readTextFile(settingsPath());
}

void GameTree::removeLogDirectory()
{
    fs::remove_all(logDirectory());
}

std::string GameTree::readLog() const
{
    return readTextFile(logPath());
}

std::string GameTree::prepareAssetPath(const std::string& relativePath)
{
    fs::path relative(relativePath);
    // The test looks for two dots anywhere in the text, so a name such as "a..b.png" is refused
    // too.
    if (relative.is_absolute() || relativePath.find("..") != std::string::npos)
        throw std::runtime_error("Not a path under assets/: " + relativePath);

    fs::path folder = fs::path(root) / "assets";
    // For "Maps/topdowntest01.tmx" the loop visits only "Maps". If that is a link, it becomes a
    // real folder holding one link per staged entry. On a later call it is already a real folder
    // and is left alone, so earlier changes in it survive.
    for (const auto& part : relative.parent_path())
    {
        folder /= part;
        if (fs::is_symlink(folder))
        {
            // The target has to be read before the link is removed, as it is the only record here
            // of where the entries are.
            fs::path target = fs::read_symlink(folder);
            fs::remove(folder);
            fs::create_directory(folder);
            for (const auto& entry : fs::directory_iterator(target))
                fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
        else if (!fs::exists(folder))
        {
            fs::create_directory(folder);
        }
    }

    fs::path file = fs::path(root) / "assets" / relative;
    // Removing a link leaves the staged file or folder alone.
    fs::remove_all(file);
    return file.string();
}

void GameTree::replaceAsset(const std::string& relativePath, const std::string& sourceFile)
{
    std::string file = prepareAssetPath(relativePath);
    // This copy fails if the destination exists, so it relies on the old entry having just been
    // removed.
    fs::copy_file(sourceFile, file);
}

void GameTree::writeAsset(const std::string& relativePath, const std::string& content)
{
    // Opening a link for writing would truncate the staged file behind it, so the path must be
    // prepared first.
    writeTextFile(prepareAssetPath(relativePath), content);
}

void GameTree::removeAsset(const std::string& relativePath)
{
    // Preparing the path already deletes the entry, so nothing is left to do.
    prepareAssetPath(relativePath);
}

void GameTree::keep()
{
    keepTree = true;
}

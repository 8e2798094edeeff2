#pragma once

#include <string>

// A runtime tree of its own for one end-to-end test, in a fresh temporary
// folder: bin/ostrel (linked to the staged executable), assets/ (links to the
// staged assets, so a test can replace or remove single files),
// config/settings.txt and logs/. Removed by the destructor unless keep() was
// called or OSTREL_KEEP_TEST_TREES is set to a non-empty value other than "0".
// Throws std::runtime_error when the tree cannot be made.
class GameTree
{
public:
    // With the committed default settings.
    GameTree();
    // With the given settings text.
    explicit GameTree(const std::string& settingsText);
    // From another staged runtime tree than the build's own (its bin/ostrel
    // and assets/).
    GameTree(const std::string& settingsText, const std::string& stagedGameDirectory);
    ~GameTree();
    GameTree(const GameTree&) = delete;
    GameTree& operator=(const GameTree&) = delete;

    const std::string& path() const;
    std::string binDirectory() const;
    std::string executablePath() const;
    std::string settingsPath() const;
    std::string logDirectory() const;
    std::string logPath() const;
    // The OpenAL Soft configuration the game is started with, and the WAV
    // file its wave backend writes what the game plays to.
    std::string audioConfigPath() const;
    std::string audioPath() const;

    void writeSettings(const std::string& settingsText);
    void copySettingsFrom(const std::string& sourceFile);
    void removeSettings();
    std::string readSettings() const;
    // Removes logs/ and everything in it.
    void removeLogDirectory();
    // The whole file; empty when it does not exist.
    std::string readLog() const;

    // Paths under assets/, for example "Maps/topdowntest01.tmx". The staged
    // file is never touched: the link to it is replaced.
    void replaceAsset(const std::string& relativePath, const std::string& sourceFile);
    void writeAsset(const std::string& relativePath, const std::string& content);
    void removeAsset(const std::string& relativePath);

    void keep();

private:
    void build();
    // Turns every linked folder on the way to the asset into a real folder of
    // links, so that only the asset itself changes.
    std::string prepareAssetPath(const std::string& relativePath);

    std::string stagedGame;
    std::string root;
    bool keepTree = false;
};

// The committed default settings.
std::string defaultSettingsText();
// Reads a whole file; empty when it cannot be read.
std::string readTextFile(const std::string& path);
void writeTextFile(const std::string& path, const std::string& content);

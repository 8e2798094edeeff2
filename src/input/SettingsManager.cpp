#include "input/SettingsManager.hpp"

#include "core/Debug.hpp"
#include "input/InputTypes.hpp"

namespace
{

constexpr unsigned playerCount = 4;
const char* const actionNames[] = {"up", "left", "down", "right", "dash"};

} // namespace

SettingsManager* SettingsManager::getInstance()
{
    static SettingsManager instance;
    return &instance;
}

void SettingsManager::clear()
{
    // The file is not copyable, so the defaults are put back one by one.
    settingsPath = "../config/settings.txt";
    settingsFile.entries.clear();
    settingsFile.path.clear();
    settingsFile.modified = false;
    settingsFile.addedKeys.clear();
    fps = 60;
    width = 720;
    height = 480;
    fullscreen = false;
    useController.clear();
    keyBindings.clear();
    players = 1;
    volume = 1;
    effects = 70;
    loadedEffects = 70;
}

bool SettingsManager::load()
{
    settingsFile.entries.clear();
    settingsFile.path = settingsPath;
    if (!settingsFile.read())
    {
        Debug::log<SettingsManager>("Couldn't load settings file!", LogLevel::Error);
        return false;
    }

    settingsFile.getUnsigned("fps", fps);
    settingsFile.getUnsigned("width", width);
    settingsFile.getUnsigned("height", height);
    settingsFile.getBool("fullscreen", fullscreen);
    settingsFile.getUnsigned("players", players);
    settingsFile.getUnsigned("volume", volume);
    settingsFile.getUnsigned("effects", effects);
    loadedEffects = effects;

    // Shared by all twenty bindings: an absent binding takes the key of the
    // binding read just before it.
    std::string keyName;
    for (unsigned number = 1; number <= playerCount; ++number)
    {
        std::string playerName = "player" + std::to_string(number);

        bool controller = false;
        settingsFile.getBool(playerName + ".useController", controller);
        Debug::log<SettingsManager>("Player " + std::to_string(number) + " uses Controller: " +
                                        (controller ? "TRUE" : "FALSE"),
                                    LogLevel::Info);
        useController.push_back(controller);

        for (const char* action : actionNames)
        {
            std::string bindingKey = playerName + "." + action;
            settingsFile.getString(bindingKey, keyName);
            // Every binding must hold a real key, or the game would fail later mid-play.
            auto code = keyNameToCode.find(keyName);
            if (code == keyNameToCode.end())
            {
                Debug::log<SettingsManager>("Unknown key name \"" + keyName + "\" for " + bindingKey,
                                            LogLevel::Error);
                return false;
            }
            keyBindings[playerName][action] = code->second;
        }
    }

    Debug::log<SettingsManager>("Loaded settings file", LogLevel::Info);
    return true;
}

void SettingsManager::save()
{
    settingsFile.setUnsigned("fps", fps);
    settingsFile.setUnsigned("width", width);
    settingsFile.setUnsigned("height", height);
    settingsFile.setBool("fullscreen", fullscreen);
    settingsFile.setUnsigned("players", players);
    settingsFile.setUnsigned("volume", volume);
    if (effects != loadedEffects || settingsFile.entries.count("effects") > 0)
    {
        settingsFile.setUnsigned("effects", effects);
        settingsFile.addedKeys.insert("effects");
    }
    for (unsigned index = 0; index < playerCount && index < useController.size(); ++index)
        settingsFile.setBool("player" + std::to_string(index + 1) + ".useController", useController[index]);

    if (settingsFile.modified)
    {
        settingsFile.modified = false;
        settingsFile.write();
    }
}

unsigned SettingsManager::getFps()
{
    return fps;
}

unsigned SettingsManager::getWidth()
{
    return width;
}

unsigned SettingsManager::getHeight()
{
    return height;
}

unsigned SettingsManager::getPlayers()
{
    return players;
}

bool& SettingsManager::getFullscreen()
{
    return fullscreen;
}

unsigned& SettingsManager::getVolume()
{
    return volume;
}

unsigned& SettingsManager::getEffects()
{
    return effects;
}

std::vector<bool>::reference SettingsManager::usesController(std::size_t index)
{
    return useController.at(index);
}

int& SettingsManager::getKeyBinding(const std::string& playerName, const std::string& action)
{
    return keyBindings.at(playerName).at(action);
}

#pragma once

// Placeholder until the settings file lands.
class SettingsManager
{
public:
    static SettingsManager* getInstance()
    {
        static SettingsManager instance;
        return &instance;
    }
    bool load() { return true; }
    void save() {}
    unsigned getFps() const { return fps; }
    unsigned getWidth() const { return width; }
    unsigned getHeight() const { return height; }
    bool& getFullscreen() { return fullscreen; }

    unsigned fps = 60;
    unsigned width = 720;
    unsigned height = 480;
    bool fullscreen = false;
};

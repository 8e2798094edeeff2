#pragma once

class Game;

// Placeholder until asset loading lands.
class AssetManager
{
public:
    static AssetManager* getInstance()
    {
        static AssetManager instance;
        return &instance;
    }
    bool init(Game& /*game*/) { return true; }
};

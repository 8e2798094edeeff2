#pragma once

// Placeholder until the input registry lands.
class InputManager
{
public:
    static InputManager* getInstance()
    {
        static InputManager instance;
        return &instance;
    }
    bool init() { return true; }
    void update() {}
};

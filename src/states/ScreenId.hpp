#pragma once

// The game's screens, each shown by one GameState for the whole run.
enum class ScreenId
{
    Play,
    MainMenu,
    Death,
    Pause,
    Options,
    Credits,
    Online,
    Lobby,
    LevelPicker,
    Join,
    Tally,
    Winner
};

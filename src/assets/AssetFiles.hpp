#pragma once

// Every file of the asset tree under "../assets/", with the key the game
// knows it by. The asset generator writes these files, the asset loader and
// the screens read them and the tests check them, all from this one table,
// so renaming a file or a key is one change that the compiler follows.

#include <string>

struct AssetFile
{
    const char* key;
    const char* file;
};

namespace assetFiles
{

inline constexpr AssetFile bullet{"Bullet", "Projectile/projectile.png"};

inline constexpr AssetFile mainMenuScreen{"Mainmenu", "Screens/Mainscreen.png"};
inline constexpr AssetFile gameOverScreen{"Gameover", "Screens/Gameover.png"};
inline constexpr AssetFile creditsScreen{"Credits", "Screens/Credits.png"};
inline constexpr AssetFile optionsScreen{"Options", "Screens/Options.png"};
inline constexpr AssetFile screens[] = {mainMenuScreen, gameOverScreen, creditsScreen, optionsScreen};
// The level picker's backdrop, which the picker loads itself.
inline constexpr AssetFile levelsScreen{"Levels", "Screens/Levels.png"};

inline constexpr AssetFile playButton{"playTexture", "Buttons/PlayButton.png"};
inline constexpr AssetFile playButtonHover{"playTextureHover", "Buttons/PlayButtonHover.png"};
inline constexpr AssetFile optionsButton{"optionsTexture", "Buttons/OptionsButton.png"};
inline constexpr AssetFile optionsButtonHover{"optionsTextureHover", "Buttons/OptionsButtonHover.png"};
inline constexpr AssetFile creditsButton{"creditsTexture", "Buttons/CreditsButton.png"};
inline constexpr AssetFile creditsButtonHover{"creditsTextureHover", "Buttons/CreditsButtonHover.png"};
inline constexpr AssetFile quitButton{"quitTexture", "Buttons/QuitButton.png"};
inline constexpr AssetFile quitButtonHover{"quitTextureHover", "Buttons/QuitButtonHover.png"};
inline constexpr AssetFile backButton{"backTexture", "Buttons/BackButton.png"};
inline constexpr AssetFile backButtonHover{"backTextureHover", "Buttons/BackButtonHover.png"};
inline constexpr AssetFile retryButton{"retryTexture", "Buttons/RetryButton.png"};
inline constexpr AssetFile retryButtonHover{"retryTextureHover", "Buttons/RetryButtonHover.png"};
inline constexpr AssetFile onlineButton{"onlineTexture", "Buttons/OnlineButton.png"};
inline constexpr AssetFile onlineButtonHover{"onlineTextureHover", "Buttons/OnlineButtonHover.png"};
inline constexpr AssetFile fullscreenLabel{"fullscreenLabel", "Labels/Fullscreen.png"};
inline constexpr AssetFile fullscreenLabelHover{"fullscreenHoverLabel", "Labels/FullscreenHover.png"};
inline constexpr AssetFile checkboxUnchecked{"checkbox_unchecked", "Other/Checkbox_unchecked.png"};
inline constexpr AssetFile checkboxChecked{"checkbox_checked", "Other/Checkbox_checked.png"};
inline constexpr AssetFile volumeLabel{"volumeLabel", "Labels/Volume.png"};
inline constexpr AssetFile volumeLabelHover{"volumeHoverLabel", "Labels/VolumeHover.png"};
inline constexpr AssetFile effectsLabel{"effectsLabel", "Labels/Effects.png"};
inline constexpr AssetFile effectsLabelHover{"effectsHoverLabel", "Labels/EffectsHover.png"};
inline constexpr AssetFile rumbleLabel{"rumbleLabel", "Labels/Rumble.png"};
inline constexpr AssetFile rumbleLabelHover{"rumbleHoverLabel", "Labels/RumbleHover.png"};
inline constexpr AssetFile roundsLabel{"roundsLabel", "Labels/Rounds.png"};
inline constexpr AssetFile roundsLabelHover{"roundsHoverLabel", "Labels/RoundsHover.png"};
inline constexpr AssetFile screenShakeLabel{"screenShakeLabel", "Labels/ScreenShake.png"};
inline constexpr AssetFile screenShakeLabelHover{"screenShakeHoverLabel", "Labels/ScreenShakeHover.png"};
inline constexpr AssetFile sliderTrack{"sliderTrack", "Other/SliderTrack.png"};
inline constexpr AssetFile sliderThumb{"sliderThumb", "Other/SliderThumb.png"};
inline constexpr AssetFile controllerLabel{"controllerLabel", "Labels/Controller.png"};
inline constexpr AssetFile controllerLabelHover{"controllerHoverLabel", "Labels/ControllerHover.png"};
inline constexpr AssetFile emptyKey{"emptyKey", "Other/Key_empty.png"};
inline constexpr AssetFile emptyButton{"emptyButton", "Other/Gamepad_button.png"};
inline constexpr AssetFile emptyStick{"emptyStick", "Other/Gamepad_stick.png"};
// The images the screens are built from, in loading order.
inline constexpr AssetFile guiTextures[] = {
    playButton,        playButtonHover,      optionsButton,     optionsButtonHover,   creditsButton,
    creditsButtonHover, quitButton,          quitButtonHover,   backButton,           backButtonHover,
    retryButton,       retryButtonHover,     fullscreenLabel,   fullscreenLabelHover, checkboxUnchecked,
    checkboxChecked,   volumeLabel,          volumeLabelHover,  effectsLabel,         effectsLabelHover,
    sliderTrack,       sliderThumb,          controllerLabel,   controllerLabelHover, emptyKey,
    emptyButton,       emptyStick,           onlineButton,      onlineButtonHover,    rumbleLabel,
    rumbleLabelHover,  roundsLabel,          roundsLabelHover,  screenShakeLabel,     screenShakeLabelHover,
};

inline constexpr AssetFile music[] = {
    {"Track00", "Audio/vesp00.ogg"}, {"Track01", "Audio/vesp01.ogg"}, {"Track02", "Audio/vesp02.ogg"},
    {"Track03", "Audio/vesp03.ogg"}, {"Track04", "Audio/vesp04.ogg"},
};

// The sound effects, in the order of the game's SoundEffect values: dash,
// hit, shove, shot, menu hover, menu press, game start, results, pause,
// resume, dash ready, round won.
inline constexpr AssetFile dashSound{"Dash", "Audio/Effects/dash.ogg"};
inline constexpr AssetFile hitSound{"Hit", "Audio/Effects/hit.ogg"};
inline constexpr AssetFile shoveSound{"Shove", "Audio/Effects/shove.ogg"};
inline constexpr AssetFile shotSound{"Shot", "Audio/Effects/shot.ogg"};
inline constexpr AssetFile menuHoverSound{"MenuHover", "Audio/Effects/hover.ogg"};
inline constexpr AssetFile menuPressSound{"MenuPress", "Audio/Effects/press.ogg"};
inline constexpr AssetFile gameStartSound{"GameStart", "Audio/Effects/start.ogg"};
inline constexpr AssetFile resultsSound{"Results", "Audio/Effects/results.ogg"};
inline constexpr AssetFile pauseSound{"Pause", "Audio/Effects/pause.ogg"};
inline constexpr AssetFile resumeSound{"Resume", "Audio/Effects/resume.ogg"};
inline constexpr AssetFile dashReadySound{"DashReady", "Audio/Effects/dash-ready.ogg"};
inline constexpr AssetFile roundWonSound{"RoundWon", "Audio/Effects/round-won.ogg"};
inline constexpr AssetFile soundEffects[] = {dashSound,      hitSound,       shoveSound,  shotSound,
                                             menuHoverSound, menuPressSound, gameStartSound, resultsSound,
                                             pauseSound,     resumeSound,    dashReadySound, roundWonSound};

// The one picture every spark, trail puff and flash is drawn with.
inline constexpr AssetFile particle{"Particle", "Other/Particle.png"};

// Player 1 to 4: the characters the map names and the portraits of the corners.
inline constexpr const char* characters[] = {"Player/black.png", "Player/white.png", "Player/green.png",
                                             "Player/red.png"};
inline constexpr const char* portraits[] = {"Player/black-portrait.png", "Player/white-portrait.png",
                                            "Player/green-portrait.png", "Player/red-portrait.png"};

// The level and its tileset, in the map folder.
inline constexpr const char* mapFolder = "Maps/";
inline constexpr const char* mapFile = "topdowntest01.tmx";
// The arenas the game ships, in the picker's order: the first is the default.
// All but the first are drawn by the asset generator.
inline constexpr const char* shippedLevels[] = {"topdowntest01.tmx", "field.tmx", "pillars.tmx",
                                                "corridors.tmx", "ring.tmx", "crossroads.tmx"};
// The player's own levels, beside the assets.
inline constexpr const char* levelFolder = "../levels/";
inline constexpr const char* arenaTiles = "Maps/arena_tiles.png";
inline constexpr const char* font = "Fonts/DejaVuSans.ttf";

// The game's icon at the sizes of the desktop's icon theme (the package
// installs the same list); the window shows one of them.
inline constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr int windowIconSize = 128;
inline std::string iconFile(int size)
{
    return "Icons/ostrel-" + std::to_string(size) + ".png";
}

} // namespace assetFiles

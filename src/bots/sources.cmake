list(APPEND OSTREL_SOURCES
    src/bots/Bot.cpp
    src/bots/BotSeats.cpp
    src/bots/BotView.cpp
    src/bots/BulletForecast.cpp
    src/bots/WallField.cpp
)

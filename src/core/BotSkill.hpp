#pragma once

#include <string>

// How well a computer player plays a seat; Off leaves the seat to a person.
enum class BotSkill
{
    Off,
    Easy,
    Normal,
    Hard
};

// "OFF", "EASY", "NORMAL" or "HARD", as the settings file writes it.
std::string botSkillName(BotSkill skill);
// The skill of a settings value (any case); false for anything else.
bool botSkillFromName(const std::string& name, BotSkill& skill);

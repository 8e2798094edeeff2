/*
 * One table serves both directions, so a name written for a skill reads back as that skill.
 */
#include "core/BotSkill.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace
{
const std::array<std::pair<BotSkill, const char*>, 4> skillNames = {{
    {BotSkill::Off, "OFF"},
    {BotSkill::Easy, "EASY"},
    {BotSkill::Normal, "NORMAL"},
    {BotSkill::Hard, "HARD"},
}};
} // namespace

std::string botSkillName(BotSkill skill)
{
    for (const auto& [value, name] : skillNames)
    {
        if (value == skill)
            return name;
    }
    // Reached only by a value that is not in the table.
    return "OFF";
}

bool botSkillFromName(const std::string& name, BotSkill& skill)
{
    std::string upper = name;
    // Taken as unsigned char because toupper is undefined for negative values other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const auto& [value, skillName] : skillNames)
    {
        if (upper == skillName)
        {
            skill = value;
            return true;
        }
    }
    // The caller's skill is left untouched here.
    return false;
}

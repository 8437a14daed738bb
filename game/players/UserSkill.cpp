#include "game/players/UserSkill.h"

namespace kitrace {

std::optional<UserSkill> ParseUserSkill(std::string_view name) {
    if (name == "novice") return UserSkill::Novice;
    if (name == "casual") return UserSkill::Casual;
    if (name == "expert") return UserSkill::Expert;
    return std::nullopt;
}

std::string_view UserSkillName(UserSkill skill) {
    switch (skill) {
        case UserSkill::Novice: return "novice";
        case UserSkill::Casual: return "casual";
        case UserSkill::Expert: return "expert";
    }
    return "?";
}

AIControlSettings UserSkillSettings(UserSkill skill) {
    // A person turns the stick much faster than the computer's 1 % blend but looks before each
    // errand, aims only roughly and, new to the game, runs for parts that do not fit; driving,
    // a person holds the stick still more than the computer's sway and parks more carelessly.
    AIControlSettings s;
    switch (skill) {
        case UserSkill::Novice:
            s.errandPause = 1.2;
            s.steerBlend = 0.03f;
            s.aimError = 35.0f;
            s.wrongPartChance = 0.35f;
            s.wrongPartTime = 2.0;
            s.swayMaxSteer = 0.3f;
            s.straightMinTime = 0.5f;
            s.straightMaxTime = 1.5f;
            break;
        case UserSkill::Casual:
            s.errandPause = 0.7;
            s.steerBlend = 0.05f;
            s.aimError = 20.0f;
            s.wrongPartChance = 0.12f;
            s.wrongPartTime = 1.2;
            break;
        case UserSkill::Expert:
            s.errandPause = 0.3;
            s.steerBlend = 0.1f;
            s.aimError = 6.0f;
            s.wrongPartChance = 0.0f;
            s.swayMaxSteer = 0.15f;
            s.straightMinTime = 2.0f;
            s.straightMaxTime = 4.0f;
            break;
    }
    return s;
}

}  // namespace kitrace

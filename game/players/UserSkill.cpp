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
    // A person turns the stick faster than the computer's 1 % blend but looks around in each new
    // area, pauses before each errand and aims only roughly; new to the game, runs for parts that
    // do not fit. Driving, a person steers for the speed pads and round the slow-down pads rather
    // than swaying, a novice only gently; an expert knows a gold part makes the vehicle faster
    // and fetches one lying free when it is hardly out of the way. The novice
    // is set so that on the first levels as they were it came last, as a first-time player did.
    AIControlSettings s;
    switch (skill) {
        case UserSkill::Novice:
            s.areaStartPause = 3.0;
            s.drivesForPads = true;
            s.padSteer = 0.03f;
            s.errandPause = 0.8;
            s.steerBlend = 0.02f;
            s.aimError = 30.0f;
            s.wrongPartChance = 0.3f;
            s.wrongPartTime = 2.0;
            break;
        case UserSkill::Casual:
            s.areaStartPause = 1.0;
            s.drivesForPads = true;
            s.errandPause = 0.7;
            s.steerBlend = 0.02f;
            s.aimError = 25.0f;
            s.wrongPartChance = 0.15f;
            s.wrongPartTime = 1.5;
            break;
        case UserSkill::Expert:
            s.areaStartPause = 0.3;
            s.drivesForPads = true;
            s.errandPause = 0.5;
            s.steerBlend = 0.03f;
            s.aimError = 10.0f;
            s.goesForGold = true;
            break;
    }
    return s;
}

}  // namespace kitrace

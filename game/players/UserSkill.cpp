#include "game/players/UserSkill.h"

#include <algorithm>
#include <array>

namespace kitrace {

namespace {

/// A person's habits at one skill; everything else is the computer control's own numbers.
struct UserSkillProfile {
    UserSkill skill;
    std::string_view name;
    double areaStartPause;   ///< seconds of looking around on first reaching an area
    double errandPause;      ///< seconds between finding a part, delivering it and the next search
    float steerBlend;        ///< share of the new direction blended into the stick per frame
    float aimError;          ///< degrees, largest error of the aim on foot
    float wrongPartChance;   ///< share of searches that first run for a part of another kind
    double wrongPartTime;    ///< seconds on such a part before noticing
    float padSteer;          ///< steering per unit of sideways distance to the pad aimed at
    bool goesForGold;        ///< fetches a gold part lying free when it is hardly out of the way
};

// A person turns the stick faster than the computer's 1 % blend but looks around in each new
// area, pauses before each errand and aims only roughly; new to the game, runs for parts that do
// not fit. Driving, a person steers for the speed pads and round the slow-down pads rather than
// swaying, a novice only gently. An expert knows a gold part makes the vehicle faster and fetches
// one lying free when it is hardly out of the way. The novice is set so that on the first levels
// as they were it came last, as a first-time player did.
constexpr std::array<UserSkillProfile, 3> kProfiles = {{
    //  skill               name      look  errand  blend  aim    wrong  wrongT  pads   gold
    {UserSkill::Novice, "novice", 3.0, 0.8, 0.02f, 30.0f, 0.30f, 2.0, 0.03f, false},
    {UserSkill::Casual, "casual", 1.0, 0.7, 0.02f, 25.0f, 0.15f, 1.5, 0.06f, false},
    {UserSkill::Expert, "expert", 0.3, 0.5, 0.03f, 10.0f, 0.00f, 1.5, 0.06f, true},
}};

const UserSkillProfile* Find(UserSkill skill) {
    const auto it = std::find_if(kProfiles.begin(), kProfiles.end(), [skill](const UserSkillProfile& p) { return p.skill == skill; });
    return it == kProfiles.end() ? nullptr : &*it;
}

}  // namespace

std::optional<UserSkill> ParseUserSkill(std::string_view name) {
    for (const UserSkillProfile& p : kProfiles)
        if (p.name == name) return p.skill;
    return std::nullopt;
}

std::string_view UserSkillName(UserSkill skill) {
    const UserSkillProfile* p = Find(skill);
    return p ? p->name : std::string_view("?");
}

AIControlSettings UserSkillSettings(UserSkill skill) {
    AIControlSettings s;
    const UserSkillProfile* p = Find(skill);
    if (!p) return s;
    s.drivesForPads = true;
    s.areaStartPause = p->areaStartPause;
    s.errandPause = p->errandPause;
    s.steerBlend = p->steerBlend;
    s.aimError = p->aimError;
    s.wrongPartChance = p->wrongPartChance;
    s.wrongPartTime = p->wrongPartTime;
    s.padSteer = p->padSteer;
    s.goesForGold = p->goesForGold;
    return s;
}

}  // namespace kitrace

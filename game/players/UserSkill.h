#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/players/AIPlayerControlLogic.h"

namespace kitrace {

/// How well the person holding the phone plays, for measuring the levels' difficulty: the
/// user's racer is driven by the computer's control with a person's habits (a reaction delay,
/// an unsteady aim, now and then a run for a part that does not fit).
enum class UserSkill { Novice, Casual, Expert };

/// "novice", "casual" or "expert"; none for anything else.
std::optional<UserSkill> ParseUserSkill(std::string_view name);
std::string_view UserSkillName(UserSkill skill);
/// The computer control's numbers for a person of that skill.
AIControlSettings UserSkillSettings(UserSkill skill);

}  // namespace kitrace

#pragma once
#include <string>
#include <vector>

namespace kitrace {

/// Loads every project setting, template, scene and data asset under the assets root and
/// returns one message per problem found (empty when all is well). Needs a current Engine.
std::vector<std::string> CheckAllAssets();

}  // namespace kitrace

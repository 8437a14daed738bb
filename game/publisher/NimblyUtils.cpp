#include "game/publisher/NimblyUtils.h"

#include "engine/core/Time.h"
#include "game/publisher/RemoteConfig.h"

namespace kitrace {

std::string NimblyUtils::OnlineParametersStringByNimblySDK(const NimblyOnlineParam& param) {
    if (auto v = RemoteConfig::RemoteValue(param.Key, engine::Time::timeAsDouble)) return *v;
    return param.DefaultValue;
}

bool NimblyUtils::On(const NimblyOnlineParam& param) { return On(OnlineParametersStringByNimblySDK(param)); }

bool NimblyUtils::On(const std::string& value) { return value == "on"; }

}  // namespace kitrace

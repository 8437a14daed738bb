#pragma once
#include <string>

#include "game/publisher/NimblyOnlineParam.h"

namespace kitrace {

/// The publisher kit's helpers the game calls. Remote parameters come from RemoteConfig.
class NimblyUtils {
public:
    /// The remote value of the parameter, or its DefaultValue until the remote values arrived
    /// (and for a key they do not hold). Cheap enough to poll every frame.
    static std::string OnlineParametersStringByNimblySDK(const NimblyOnlineParam& param);
    /// True exactly for "on".
    static bool On(const NimblyOnlineParam& param);
    static bool On(const std::string& value);
};

}  // namespace kitrace

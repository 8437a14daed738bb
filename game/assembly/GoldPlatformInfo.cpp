/*
 * Exposes a platform set's kind and template to reflection under fixed field names.
 */
#include "game/assembly/GoldPlatformInfo.h"

using kitrace::GoldPlatformInfo;
ENGINE_RECORD(GoldPlatformInfo) {
    b.Field("platformType", &GoldPlatformInfo::platformType)
        .Field("goldItemPlatformParentTemplate", &GoldPlatformInfo::goldItemPlatformParentTemplate);
}

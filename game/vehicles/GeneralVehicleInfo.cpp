/*
 * Registers an entry's kind and its two templates as named fields of a plain record.
 */
#include "game/vehicles/GeneralVehicleInfo.h"

using kitrace::GeneralVehicleInfo;
ENGINE_RECORD(GeneralVehicleInfo) {
    b.Field("vehicleType", &GeneralVehicleInfo::vehicleType)
        .Field("vehicleTemplate", &GeneralVehicleInfo::vehicleTemplate)
        .Field("vehicleItemTemplate", &GeneralVehicleInfo::vehicleItemTemplate);
}

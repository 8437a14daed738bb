/*
 * Simulates a location service from one shared Device record and a start time; status is worked
 * out anew on each call, so a changed device shows at once.
 */
#include "engine/platform/LocationService.h"

namespace engine {

namespace {
LocationService::Device& Current() {
    static LocationService::Device d;
    return d;
}
}  // namespace

void LocationService::SetDevice(const Device& device) { Current() = device; }
const LocationService::Device& LocationService::device() { return Current(); }

void LocationService::Reset() {
    Current() = Device{};
    permissionRequests_ = 0;
    startedAt_ = -1.0;
}

bool LocationService::HasPermission(const std::string&) { return device().permissionGranted; }
void LocationService::RequestPermission(const std::string&) { ++permissionRequests_; }

void LocationService::Start(double now) { startedAt_ = now; }

LocationService::Status LocationService::status(double now) {
    // A negative start time means not started, so callers must pass times of 0 or more.
    if (startedAt_ < 0.0 || !device().enabledByUser) return Status::Stopped;
    const Device& d = device();
    // Started at 5 with a 1 s delay, it is Initializing at 5.5 and past that stage at 6.
    if (d.secondsToStart < 0.0 || now - startedAt_ < d.secondsToStart) return Status::Initializing;
    // Without the permission the service starts and then reports that it cannot locate.
    return d.failsToStart || !d.permissionGranted ? Status::Failed : Status::Running;
}

}  // namespace engine

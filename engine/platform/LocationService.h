#pragma once
#include <string>

namespace engine {

/// The device's location service with its runtime permission. A desktop has neither, so this
/// stands in for both: what the "device" answers is set by the program's settings (or a test).
/// Time is game time, handed in by the caller, so a run stays repeatable.
class LocationService {
public:
    enum class Status { Stopped, Initializing, Running, Failed };

    /// What the stand-in device does.
    struct Device {
        bool permissionGranted = false;   ///< the user allowed location for the game
        bool enabledByUser = false;       ///< the phone's location switch
        double latitude = 0.0;            ///< degrees north
        double longitude = 0.0;           ///< degrees east
        double altitude = 0.0;            ///< metres
        double secondsToStart = 1.0;      ///< s of game time the service takes to start; < 0: never
        bool failsToStart = false;        ///< ends its start in Failed
    };

    static void SetDevice(const Device& device);
    static const Device& device();
    /// Back to a device without permission and with location off, and no requests counted.
    static void Reset();

    static bool HasPermission(const std::string& permission);
    /// Asks the user; the stand-in's user never answers, so the state stays as set.
    static void RequestPermission(const std::string& permission);
    static int PermissionRequests() { return permissionRequests_; }

    static bool isEnabledByUser() { return device().enabledByUser; }
    /// Starts the service at game time `now` (a second call restarts it).
    static void Start(double now);
    static Status status(double now);
    struct Position { double latitude, longitude, altitude; };
    static Position lastData() { return {device().latitude, device().longitude, device().altitude}; }

private:
    static inline int permissionRequests_ = 0;
    static inline double startedAt_ = -1.0;  ///< -1: not started
};

}  // namespace engine

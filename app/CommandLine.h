#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kitrace {

/// Everything the program can be told on its command line.
struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = -1;              ///< logic frames to run (-1: until the window closes)
    std::string dataDir;          ///< saved preferences and the log file
    std::string assetsDir;        ///< authored assets
    std::string remoteConfig;     ///< remote parameters the publisher kit stand-in answers with
    std::string locationConfig;   ///< location lookup: stand-in device and service addresses
    bool lookupLocation = false;  ///< run the location lookup once, print the place and exit
    std::string screenshot;       ///< PNG written after the last frame
    int shotEvery = 0;            ///< with screenshot: also FILE-<frame>.png every N frames
    std::string script;           ///< recorded pointer input to replay
    std::string printPref;        ///< print this preference and exit
    std::string setPref;          ///< KEY=VALUE: store a preference and exit
    std::string exportEvents;     ///< write the stored analytics events to this file as JSON lines and exit
    bool validateAssets = false;  ///< load every asset, report every error, exit
    std::optional<unsigned long long> seed;
    bool autoplay = false;        ///< play whole races with the computer driving the user's racer
    bool autopilot = false;       ///< the computer drives the user's racer in a normal run (screens stay the player's)
    int races = 1;                ///< --races N for --autoplay (whole tournaments with --tournament)
    bool tournament = false;      ///< with --autoplay: play tournaments instead of normal races
    std::optional<int> level;     ///< --level L: one-based level of the first race
    std::optional<int> racers;    ///< --racers K: racers per race (1 to 64)
    std::string userSkill;        ///< --user-skill novice|casual|expert: with --autoplay or --autopilot, the user's racer plays like a person
    int width = 540, height = 960;
    std::string lang;                   ///< --lang CODE: the game's language instead of the desktop's
    bool version = false;               ///< print the build's version line and exit
    std::vector<std::string> commands;  ///< --command "NAME ARGS": debug commands to run after start-up
};

/// Parses argv; on a bad flag or value returns nothing and sets error to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
/// Checks the files the command line names before anything starts: --script must be a readable
/// file, --screenshot must go into an existing folder. On a problem sets error naming the option.
bool CheckCommandLinePaths(const CommandLine& c, std::string& error);
/// The --help text: every flag with its meaning and default.
std::string UsageText();
/// $XDG_DATA_HOME/kitrace, else ~/.local/share/kitrace, else ./kitrace-data.
std::string DefaultDataDir();

}  // namespace kitrace

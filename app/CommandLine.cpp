/*
 * Turns the argument list into a CommandLine, or into one message for the user at the first
 * mistake. ParseCommandLine reads from left to right and tests how options combine only after the
 * last argument, so their order on the line does not matter to those tests. CheckCommandLinePaths
 * takes the finished result and looks at the disk, which parsing itself does not do.
 * DefaultDataDir reads the environment and serves both the parser's starting value and the help
 * text.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kitrace {

namespace {

// Accepts a decimal number only if it fills the whole string and lies within lo and hi, both
// included. On failure out keeps its old value, so callers can rely on their defaults.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    long long v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer must be compared too: "60s" parses as 60 but leaves the "s" over and is refused.
    // Empty text, a leading space or plus sign, and a number too big for long long also fail.
    if (ec != std::errc() || ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first "x" and needs 64 to 8192 on both sides. "540x960" gives 540 and 960;
// "540x960x2" fails because "960x2" is not a whole number. w and h are written only after both
// halves pass, so a bad size never leaves half a result.
bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !ParseInt(s.substr(0, x), 64, 8192, a) || !ParseInt(s.substr(x + 1), 64, 8192, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// Stops at the first problem and leaves error untouched when it returns true. An option that was
// not given has an empty string here and is skipped.
bool CheckCommandLinePaths(const CommandLine& c, std::string& error) {
    namespace fs = std::filesystem;
    // Passing an error_code picks the overloads that report failure through it instead of
    // throwing. Its value is not read: a path that can't be queried simply counts as not being a
    // file or folder, and so ends in one of the messages below.
    std::error_code ec;
    if (!c.script.empty()) {
        // A folder opens as a stream on Linux and reads as an empty script: say so instead.
        if (!fs::is_regular_file(c.script, ec)) {
            error = "--script " + c.script + (fs::exists(c.script, ec) ? " is not a file" : " does not exist");
            return false;
        }
        // Opens the file just to learn whether it can be read; the temporary stream closes again
        // at once.
        if (!std::ifstream(c.script)) {
            error = "--script " + c.script + " cannot be read";
            return false;
        }
    }
    if (!c.screenshot.empty()) {
        const fs::path shot(c.screenshot);
        // A bare "shot.png" has an empty parent path, which would not count as a folder, so the
        // current folder stands in. "out/shot.png" gives "out".
        const fs::path folder = shot.has_parent_path() ? shot.parent_path() : fs::path(".");
        // An existing folder is tested first, since its parent normally exists too and the next
        // test would let it through.
        if (fs::is_directory(shot, ec)) {
            error = "--screenshot " + c.screenshot + " is a folder; name the PNG file to write";
            return false;
        }
        if (!fs::is_directory(folder, ec)) {
            error = "--screenshot " + c.screenshot + ": the folder " + folder.string() + " does not exist";
            return false;
        }
    }
    // The same two tests in the same order as for the screenshot. The output file itself need not
    // exist yet.
    if (!c.exportEvents.empty()) {
        const fs::path out(c.exportEvents);
        const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
        if (fs::is_directory(out, ec)) {
            error = "--export-events " + c.exportEvents + " is a folder; name the file to write";
            return false;
        }
        if (!fs::is_directory(folder, ec)) {
            error = "--export-events " + c.exportEvents + ": the folder " + folder.string() + " does not exist";
            return false;
        }
    }
    return true;
}

// Only the data folder is worked out at call time; the other defaults and limits are typed into
// the text. A change to the window size in CommandLine, or to a range in ParseCommandLine, has to
// be repeated here by hand.
std::string UsageText() {
    return "Usage: kitrace [options]\n"
           "\n"
           "Starts the game in a window (portrait, 540x960). Options:\n"
           "  --headless              run without a window or drawing, logic frames as fast as the CPU allows\n"
           "  --frames N              stop after N logic frames (60 per second of game time)\n"
           "  --data-dir DIR          where the saved game and the log live (default: " + DefaultDataDir() + ")\n"
           "  --assets DIR            the game's assets (default: $KITRACE_ASSETS, else the assets next to the program)\n"
           "  --remote-config FILE    remote parameters for the publisher kit stand-in (JSON; see assets/remote-config.example.json)\n"
           "  --lang CODE             the game's language (en, de, es, fr, pt; default: the desktop's, else English)\n"
           "  --location-config FILE  the location lookup's stand-in device and service addresses (JSON; see README)\n"
           "  --lookup-location       run the location lookup once, print city=... country=... source=gps|ip|default, exit\n"
           "  --screenshot FILE.png   draw offscreen if there is no display and write the last frame as PNG\n"
           "  --shot-every N          with --screenshot: also write FILE-<frame>.png every N frames\n"
           "  --script FILE           replay recorded pointer input (lines: FRAME down|move|up X Y)\n"
           "  --seed N                seed of every random stream, for repeatable runs\n"
           "  --autoplay              with --headless: play whole races, the computer driving your racer too,\n"
           "                          and print one line per race (level, place, arrivals, frames, wall time)\n"
           "  --autopilot             the computer drives your racer in a normal run or --screenshot run;\n"
           "                          you still press the screens' buttons (to watch a whole level)\n"
           "  --races N               races to play with --autoplay (default 1); tournaments with --tournament\n"
           "  --tournament            with --autoplay: play whole tournaments, one line per round and per tournament\n"
           "  --level L               one-based level to play (the first --autoplay race; default: the saved level)\n"
           "  --racers K              racers per --autoplay race, you included (1 to 64; default: the level's field)\n"
           "  --user-skill S          with --autoplay or --autopilot: your racer plays like a novice, casual or\n"
           "                          expert person (reaction delay, rough aim, wrong parts), to measure the levels'\n"
           "                          difficulty or to watch such a race\n"
           "  --size WxH              window size in points (default 540x960)\n"
           "  --print-pref KEY        print the stored value of a preference and exit\n"
           "  --set-pref KEY=VALUE    store a preference (integer if VALUE is one, else text) and exit\n"
           "  --export-events FILE    write the stored analytics events (analytics.db in the data dir) to FILE as\n"
           "                          JSON lines, the oldest first, and exit\n"
           "  --validate-assets       load every asset, report every error found, and exit\n"
           "  --command \"NAME ARGS\"  run a debug command once the game has started (repeatable; in order)\n"
           "  --version               print the version line and exit\n"
           "  --help                  show this text\n"
           "\n"
           "Environment: KITRACE_ASSETS (assets dir), XDG_DATA_HOME (data dir base), LC_ALL / LC_MESSAGES / LANG (language),\n"
           "SDL_AUDIODRIVER=dummy without a sound card.\n";
}

// A variable that is set but empty counts as unset, otherwise the result would be "/kitrace" at
// the root of the disk. With XDG_DATA_HOME=/srv/data the answer is /srv/data/kitrace. The last
// fallback is relative, so it depends on the folder the program was started in. Only the name is
// built; no folder is created.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kitrace";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kitrace";
    return "kitrace-data";
}

// Expects the arguments without the program's name, as an element that matches no option is an
// error. A repeated option overwrites its earlier value, except --command, which adds to a list.
// --help and --version only set a flag, so a mistake further along still fails the whole parse.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    // Set before the loop so that --data-dir can replace it.
    c.dataDir = DefaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the option's value from the next argument. It captures i by reference and moves
        // it on, so the loop's own increment then steps past the value: for "--frames 60
        // --headless" i goes from 0 to 1 here and to 2 in the loop. The reference a stays bound to
        // the option's name, which the later error messages use.
        auto value = [&](std::string& out) -> bool {
            // Something that starts with two dashes is taken for the next option, so "--script
            // --headless" reports a missing value instead of using "--headless" as a file name. A
            // single dash passes: "--frames -5" gets as far as the range test.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--headless") c.headless = true;
        else if (a == "--validate-assets") c.validateAssets = true;
        else if (a == "--autoplay") c.autoplay = true;
        else if (a == "--autopilot") c.autopilot = true;
        else if (a == "--tournament") c.tournament = true;
        else if (a == "--version") c.version = true;
        else if (a == "--command") {
            if (!value(v)) return std::nullopt;
            c.commands.push_back(v);
        }
        else if (a == "--data-dir") { if (!value(c.dataDir)) return std::nullopt; }
        else if (a == "--assets") { if (!value(c.assetsDir)) return std::nullopt; }
        else if (a == "--remote-config") { if (!value(c.remoteConfig)) return std::nullopt; }
        else if (a == "--lang") {
            if (!value(c.lang)) return std::nullopt;
            // Tests only the form: "EN" and "eng" are refused, while "xx" passes although no such
            // language is listed. The casts are needed because islower is undefined for negative
            // char values, which bytes outside ASCII can be.
            const bool twoLetters = c.lang.size() == 2 && std::islower(static_cast<unsigned char>(c.lang[0])) &&
                                    std::islower(static_cast<unsigned char>(c.lang[1]));
            if (!twoLetters) {
                error = "--lang takes a two-letter language code in lower case (en, de, es, fr, pt), got \"" + c.lang + "\"";
                return std::nullopt;
            }
        }
        else if (a == "--location-config") { if (!value(c.locationConfig)) return std::nullopt; }
        else if (a == "--lookup-location") c.lookupLocation = true;
        else if (a == "--screenshot") { if (!value(c.screenshot)) return std::nullopt; }
        else if (a == "--script") { if (!value(c.script)) return std::nullopt; }
        else if (a == "--print-pref") { if (!value(c.printPref)) return std::nullopt; }
        else if (a == "--export-events") { if (!value(c.exportEvents)) return std::nullopt; }
        else if (a == "--user-skill") {
            if (!value(c.userSkill)) return std::nullopt;
            if (c.userSkill != "novice" && c.userSkill != "casual" && c.userSkill != "expert") {
                error = "--user-skill takes novice, casual or expert, got \"" + c.userSkill + "\"";
                return std::nullopt;
            }
        }
        else if (a == "--set-pref") {
            if (!value(c.setPref)) return std::nullopt;
            // The key must not be empty but the value may be: "KEY=" passes and "=5" does not.
            // Further equals signs are accepted as well.
            if (c.setPref.find('=') == std::string::npos || c.setPref.front() == '=') {
                error = "--set-pref takes KEY=VALUE, got \"" + c.setPref + "\"";
                return std::nullopt;
            }
        } else if (a == "--frames" || a == "--shot-every") {
            // A count of frames: --frames may be 0, a shot every 0 frames means nothing.
            const long long lo = a == "--frames" ? 0 : 1;
            long long n = 0;
            if (!value(v)) return std::nullopt;
            // The upper limit of one billion keeps the number within a 32-bit int, so the cast
            // below loses nothing.
            if (!ParseInt(v, lo, 1000000000, n)) {
                error = a + " takes a whole number of frames (" + std::to_string(lo) + " or more), got \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--frames" ? c.frames : c.shotEvery) = static_cast<int>(n);
        } else if (a == "--races" || a == "--level" || a == "--racers") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            // Racers have a tighter limit than races and levels. The message prints the same hi
            // that the test uses, so the two can't drift apart.
            const long long hi = a == "--racers" ? 64 : 1000000;
            if (!ParseInt(v, 1, hi, n)) {
                error = a + " takes a whole number from 1 to " + std::to_string(hi) + ", got \"" + v + "\"";
                return std::nullopt;
            }
            if (a == "--races") c.races = static_cast<int>(n);
            else if (a == "--level") c.level = static_cast<int>(n);
            else c.racers = static_cast<int>(n);
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            // Parsing goes through a signed type, so seeds stop at INT64_MAX and negative ones are
            // refused; the later cast to unsigned therefore keeps the value.
            if (!ParseInt(v, 0, INT64_MAX, n)) {
                error = "--seed takes a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            c.seed = static_cast<unsigned long long>(n);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, c.width, c.height)) {
                error = "--size takes WIDTHxHEIGHT in points (64 to 8192), got \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // shotEvery is above 0 only when the option was given, because its default is 0 and the parser
    // demands at least 1.
    if (c.shotEvery > 0 && c.screenshot.empty()) {
        error = "--shot-every names frames of a --screenshot run: add --screenshot FILE.png";
        return std::nullopt;
    }
    if (c.autoplay && !c.headless) {
        error = "--autoplay runs headless: add --headless";
        return std::nullopt;
    }
    // A skill needs a run in which the computer drives, and tournaments are ruled out even then.
    // This comes before the general --tournament test, so "--tournament --user-skill casual" is
    // answered with the message about the skill.
    if (!c.userSkill.empty() && (!(c.autoplay || c.autopilot) || c.tournament)) {
        error = "--user-skill plays --autoplay races or an --autopilot run: add --headless --autoplay (without --tournament) or --autopilot";
        return std::nullopt;
    }
    if (c.tournament && !c.autoplay) {
        error = "--tournament is played by --autoplay: add --headless --autoplay";
        return std::nullopt;
    }
    // Tests whether the two options were given, not their values. --races stays allowed, since it
    // counts tournaments here.
    if (c.tournament && (c.level || c.racers)) {
        error = "--tournament plays its own rounds: drop --level and --racers";
        return std::nullopt;
    }
    // frames is negative only when --frames is absent, so "--headless --frames 0" passes. Autoplay
    // and the listed jobs that print, store, export or validate are let through without a frame
    // count.
    if (c.headless && c.frames < 0 && !c.autoplay && c.printPref.empty() && c.setPref.empty() && c.exportEvents.empty() &&
        !c.validateAssets) {
        error = "--headless needs --frames N (a headless run has no window to close)";
        return std::nullopt;
    }
    return c;
}

}  // namespace kitrace

/*
 * Runs the lookups by IP address, by device position and for the player's location against a local
 * HTTP server, and compares the results, the requests made and the log. The fixture points the
 * service addresses at that server; a test then registers replies, steps the engine until the
 * lookup task ends and reads the component. LocationSettings and LocationService are shared
 * between tests, so settings are installed before a lookup and reset afterwards. The last two
 * tests call the place name cleaning and the settings parser directly, without server or engine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <locale>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/LocationService.h"
#include "game/modes/GeoLocationController.h"
#include "game/modes/IpLookUpController.h"
#include "game/modes/LocationSettings.h"
#include "game/modes/UserLocation.h"
#include "game/modes/VipController.h"
#include "game/race/RoutineController.h"
#include "tests/fixtures/game/GameFixture.h"
#include "tests/net/LocalHttpServer.h"

using namespace kitrace;
using engine::LocationService;
using test::LocalHttpServer;

namespace {

// The locality differs from the level 3 area, and a second result holds another area of that
// level. So "Paris 4e" comes out only if the lookup takes administrative_area_level_3 and takes it
// from the first result.
const char* kGoodXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <address_component><long_name>Paris</long_name><short_name>Paris</short_name><type>locality</type></address_component>
  <address_component><long_name>Paris 4e</long_name><type>administrative_area_level_3</type><type>political</type></address_component>
  <address_component><long_name>France</long_name><short_name>FR</short_name><type>country</type></address_component>
 </result>
 <result>
  <address_component><long_name>Elsewhere</long_name><type>administrative_area_level_3</type></address_component>
 </result>
</GeocodeResponse>)";

/// The lookups against a local server that plays the three web services.
class Lookup : public test::GameFixture {
protected:
    // The defaults let a position lookup succeed: permission given, location on, two seconds to
    // start. A test that edits settings has to call LocationSettings::Set again before its lookup.
    Lookup() {
        settings.ipEchoUrl = server.Url("/echo");
        settings.ipGeoBase = server.Base();
        settings.geocodeBase = server.Base();
        settings.device.permissionGranted = true;
        settings.device.enabledByUser = true;
        settings.device.latitude = 48.85;
        settings.device.longitude = 2.35;
        settings.device.secondsToStart = 2.0;
        LocationSettings::Set(settings);
        host = engine::SceneObject::Create("Lookups");
    }
    ~Lookup() override { LocationSettings::Reset(); }

    /// Runs the task to its end; game time goes on frame by frame as in the game.
    void Run(engine::Task task) {
        const engine::TaskHandle h = host->AddComponent<RoutineController>()->StartTask(std::move(task));
        // Returns only once the task has finished, so pass only tasks that end by themselves.
        while (h.IsRunning()) {
            engine().Step();
            // The short real pause gives the HTTP exchange time to move on; without it game time
            // could run far ahead of the reply and reach a timeout first.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    std::optional<IpApiData> LookUpByIp() {
        // Each lookup gets a new component, so a result from an earlier table row cannot pass for
        // this one's.
        auto* ip = host->AddComponent<IpLookUpController>();
        Run(ip->GetLocation());
        return ip->ipApiData;
    }
    // The component stays on host after its task has ended, which is why callers can still read
    // its fields.
    GeoLocationController* LookUpByPosition() {
        auto* geo = host->AddComponent<GeoLocationController>();
        Run(geo->GetLocation());
        return geo;
    }
    // Has to equal the controller's request character for character, because the server's answers
    // are registered by path and query. The numbers are the fixture's coordinates.
    std::string GeocodeTarget() const { return "/maps/api/geocode/xml?latlng=48.85,2.35&sensor=true"; }

    LocalHttpServer server;
    LocationSettings settings;
    engine::SceneObject* host = nullptr;
};

TEST_F(Lookup, OnlyAnEchoThatIsAnIpAddressIsAskedAbout) {
    server.Answer("/203.0.113.7/json/", {200, R"({"ip":"203.0.113.7","city":"Lyon","country_name":"France"})", 0});
    server.Answer("/2001:db8::1/json/", {200, R"({"city":"Porto","country_name":"Portugal"})", 0});
    struct Case { const char* echo; const char* asked; const char* city; };  // asked/city "": no second request
    const std::vector<Case> cases = {
        {"203.0.113.7", "/203.0.113.7/json/", "Lyon"},  {"203.0.113.7\n", "/203.0.113.7/json/", "Lyon"},
        {"2001:db8::1", "/2001:db8::1/json/", "Porto"}, {"", "", ""},
        {" 203.0.113.7", "", ""},                       {"203.0.113.7 203.0.113.8", "", ""},
        {"../../admin", "", ""},                        {"/etc/passwd", "", ""},
        {"http://198.51.100.1/", "", ""},               {"203.0.113.7/../x", "", ""},
        {"999.0.0.1", "", ""},                          {"203.0.113.7\n\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("echo \"") + c.echo + "\"");
        server.Answer("/echo", {200, c.echo, 0});
        // The server's request list keeps growing over the rows; the count taken here lets the
        // code below cut out only what this lookup sent.
        const std::size_t before = server.Requests().size();
        const std::optional<IpApiData> found = LookUpByIp();
        const std::vector<std::string> all = server.Requests();
        const std::vector<std::string> asked(all.begin() + static_cast<long>(before), all.end());
        if (*c.asked) {
            // Comparing the whole list checks the order and also that no further request went out.
            EXPECT_EQ(asked, (std::vector<std::string>{"/echo", c.asked}));
            ASSERT_TRUE(found);
            EXPECT_EQ(found->city, c.city);
        } else {
            EXPECT_EQ(asked, std::vector<std::string>{"/echo"});
            EXPECT_FALSE(found);
        }
    }
}

TEST_F(Lookup, ABadOrMissingPlaceAnswerLeavesTheResultEmpty) {
    server.Answer("/echo", {200, "203.0.113.7", 0});
    struct Case { const char* name; LocalHttpServer::Reply reply; bool found; const char* city; const char* country; };
    // A well-formed JSON object is enough for a result: fields that are missing, null or of the
    // wrong type, such as a country_name of 7, are left blank. Broken JSON, a list, a status of
    // 500 or a body of over 70,000 bytes gives no result at all.
    const std::vector<Case> cases = {
        {"good", {200, R"({"city":"Lyon","country_name":"France"})", 0}, true, "Lyon", "France"},
        {"no city", {200, R"({"country_name":"France"})", 0}, true, "", "France"},
        {"city not a string", {200, R"({"city":{"name":"Lyon"},"country_name":7})", 0}, true, "", ""},
        {"null city", {200, R"({"city":null})", 0}, true, "", ""},
        {"not JSON", {200, "<html>rate limited</html>", 0}, false, "", ""},
        {"cut short", {200, R"({"city":"Ly)", 0}, false, "", ""},
        {"a list", {200, R"(["Lyon"])", 0}, false, "", ""},
        {"server error", {500, R"({"city":"Lyon"})", 0}, false, "", ""},
        {"huge", {200, R"({"city":")" + std::string(70000, 'a') + R"("})", 0}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Answer("/203.0.113.7/json/", c.reply);
        const std::optional<IpApiData> found = LookUpByIp();
        ASSERT_EQ(found.has_value(), c.found);
        if (!found) continue;
        EXPECT_EQ(found->city, c.city);
        EXPECT_EQ(found->country_name, c.country);
    }
}

TEST_F(Lookup, TheGeocoderAnswerGivesTheThirdLevelAreaAndTheCountry) {
    struct Case { const char* name; std::string xml; const char* city; const char* country; };
    // A level 1 area must not stand in for the city, so Texas is passed over while the country is
    // still filled in.
    const std::string countryOnly = R"(<GeocodeResponse><status>OK</status><result>
        <address_component><long_name>Texas</long_name><type>administrative_area_level_1</type></address_component>
        <address_component><long_name>United States</long_name><type>country</type></address_component></result></GeocodeResponse>)";
    // City and country are filled independently once the answer is accepted. A denied status, an
    // answer without results or malformed XML fills neither; the row cut to 200 characters breaks
    // off inside the first address component.
    const std::vector<Case> cases = {
        {"good", kGoodXml, "Paris 4e", "France"},
        {"country only", countryOnly, "", "United States"},
        {"status not OK", R"(<GeocodeResponse><status>REQUEST_DENIED</status></GeocodeResponse>)", "", ""},
        {"no result", R"(<GeocodeResponse><status>OK</status></GeocodeResponse>)", "", ""},
        {"no status", R"(<GeocodeResponse><result/></GeocodeResponse>)", "", ""},
        {"not XML", "{\"status\":\"OK\"}", "", ""},
        {"cut short", std::string(kGoodXml).substr(0, 200), "", ""},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Answer(GeocodeTarget(), {200, c.xml, 0});
        GeoLocationController* geo = LookUpByPosition();
        EXPECT_EQ(geo->city, c.city);
        EXPECT_EQ(geo->country, c.country);
    }
}

TEST_F(Lookup, WithoutPermissionOrWithLocationOffNothingIsAsked) {
    struct Case { bool permission, enabled; int requests; const char* line; };
    // Missing permission leads to one request whether location is on or off. The log line depends
    // on the switch: off gives the "not enabled" line even without permission, while on but
    // refused gives "Unable to determine device location".
    for (const Case& c : std::vector<Case>{{false, false, 1, "User has not enabled location"},
                                           {true, false, 0, "User has not enabled location"},
                                           {false, true, 1, "Unable to determine device location"}}) {
        SCOPED_TRACE(std::to_string(c.permission) + "/" + std::to_string(c.enabled));
        // The service counts permission requests, so without a reset the count would include those
        // of earlier rows.
        LocationService::Reset();
        settings.device.permissionGranted = c.permission;
        settings.device.enabledByUser = c.enabled;
        LocationSettings::Set(settings);
        // Two rows expect the same line, so one left from an earlier row would satisfy the check.
        log.lines.clear();
        GeoLocationController* geo = LookUpByPosition();
        EXPECT_EQ(LocationService::PermissionRequests(), c.requests) << "asked for when missing, and only then";
        EXPECT_TRUE(log.Has(c.line));
        EXPECT_TRUE(geo->city.empty());
        EXPECT_TRUE(server.Requests().empty());
    }
}

TEST_F(Lookup, AServiceThatNeverStartsIsGivenUpAfterThirtySeconds) {
    settings.device.secondsToStart = -1;  // initialising for ever
    LocationSettings::Set(settings);
    // A good answer is ready, so the empty request list at the end shows that the lookup stopped
    // before asking.
    server.Answer(GeocodeTarget(), {200, kGoodXml, 0});
    auto* geo = host->AddComponent<GeoLocationController>();
    // Started directly instead of through Run() so that game time can stop on both sides of the
    // limit: after 29 seconds the task still waits, after 31 it has given up.
    const engine::TaskHandle h = geo->StartTask(geo->GetLocation());
    engine().StepSeconds(29.0);
    EXPECT_TRUE(h.IsRunning());
    engine().StepSeconds(2.0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Has("Unable to determine device location"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Lookup, CoordinatesAreWrittenWithAPointInADecimalCommaLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // This check has to come before the std::locale constructor, which throws for a locale that is
    // not installed.
    if (!german) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (tools/install-deps makes it)";
    const std::locale before = std::locale::global(std::locale("de_DE.UTF-8"));
    // If the locale did not print "48,85", the checks below would pass without proving anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 48.85);
    EXPECT_STREQ(probe, "48,85") << "the locale really writes commas";
    server.Answer(GeocodeTarget(), {200, kGoodXml, 0});
    GeoLocationController* geo = LookUpByPosition();
    // Both locales are process-wide and would affect later tests, so they are put back before the
    // expectations run.
    std::locale::global(before);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(server.Requests(), std::vector<std::string>{GeocodeTarget()});
    EXPECT_EQ(geo->city, "Paris 4e");
    // The float nearest to -33.8688 is not exactly that number, yet the address has to show the
    // short form without the extra digits.
    EXPECT_EQ(GeoLocationController::LookUpAddress("https://h", -33.8688f, 151.2093f),
              "https://h/maps/api/geocode/xml?latlng=-33.8688,151.2093&sensor=true");
}

TEST_F(Lookup, AFailedLookupNamesADefaultCityAndAFoundOneIsCleaned) {
    // One component serves all the rows, so each lookup has to replace the location and source
    // left by the one before.
    auto* vip = host->AddComponent<VipController>();
    server.Answer("/echo", {200, "203.0.113.7", 0});
    struct Case { const char* body; const char* city; const char* source; };  // city "": a default one
    // Angle brackets and braces are removed while letters and the slash stay, so <b>Lyon</b>
    // becomes bLyon/b. The second row's city consists only of such characters; nothing remains,
    // and it ends in a default just like the broken body.
    for (const Case& c : std::vector<Case>{{R"({"city":"<b>Lyon</b>","country_name":"France"})", "bLyon/b", "ip"},
                                           {R"({"city":"<>{}"})", "", "default"},
                                           {"broken", "", "default"}}) {
        SCOPED_TRACE(c.body);
        server.Answer("/203.0.113.7/json/", {200, c.body, 0});
        Run(vip->GetUserLocation());
        ASSERT_TRUE(vip->userLocation && vip->userLocation->city);
        EXPECT_EQ(vip->userLocationSource, c.source);
        if (*c.city) {
            EXPECT_EQ(*vip->userLocation->city, c.city);
            continue;
        }
        const auto cities = VipController::DefaultCities();
        // Which default is picked is left open, so the test asks only that the city is in the
        // list.
        EXPECT_NE(std::find(cities.begin(), cities.end(), *vip->userLocation->city), cities.end());
        EXPECT_EQ(vip->userLocation->country, "United States");
    }
}

TEST(PlaceName, WebNamesAreMadeSafeForRichText) {
    // std::string instead of const char* lets a row hold a NUL byte in the middle, given an
    // explicit length.
    struct Case { std::string in, out; };
    // A tab becomes a space, line breaks, other control characters and invalid UTF-8 bytes vanish,
    // and runs of spaces shrink to one. The limit is 40 characters, not bytes: 39 letters and two
    // é keep one é, which makes 41 bytes. Spaces are trimmed after the cut too, so 39 letters
    // followed by " b" end up as the 39 letters.
    const std::vector<Case> cases = {
        {"Lyon", "Lyon"},
        {"São Paulo", "São Paulo"},
        {"  New   York  ", "New York"},
        {"<color=#ff0000>Evil</color>", "color=#ff0000Evil/color"},
        {"{0}{1}", "01"},
        {"Tab\tand\nline\rbreaks", "Tab andlinebreaks"},
        {std::string("Nul\0byte", 8), "Nulbyte"},
        {"\xC2\x85next-line \xE2\x80\xAEreversed", "next-line reversed"},
        {"bad \xFF\xFE bytes \xC3", "bad bytes"},
        {std::string(60, 'x'), std::string(40, 'x')},
        {std::string(39, 'a') + "éé", std::string(39, 'a') + "é"},
        {std::string(39, 'a') + " b", std::string(39, 'a')},
        {"<>&\"\\", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UserLocation::CleanPlaceName(c.in), c.out) << '"' << c.in << '"';
}

TEST(LocationSettingsFile, EveryKeyIsCheckedAndABadFileChangesNothing) {
    std::string error;
    const auto good = LocationSettings::Parse(
        R"({"source":"gps","permission":false,"latitude":-33.9,"longitude":151.2,"ipEchoUrl":"https://echo.example/ip",
            "ipGeoBase":"http://127.0.0.1:8080/","geocodeBase":"https://geo.example:8443"})", "loc.json", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->useGeoLocation, true);
    EXPECT_FALSE(good->device.permissionGranted);
    EXPECT_TRUE(good->device.enabledByUser) << "a key left out keeps its default";
    EXPECT_EQ(good->ipGeoBase, "http://127.0.0.1:8080");
    EXPECT_EQ(good->geocodeBase, "https://geo.example:8443");

    struct Bad { const char* text; const char* message; };
    // A message names the file, then the path of the key, then what was expected. Base addresses
    // may not carry a path, so one ending in /json is refused, and an unknown key is an error
    // instead of being ignored.
    for (const Bad& b : std::vector<Bad>{
             {R"({"source":"wifi"})", "loc.json: at /source: expected \"ip\" or \"gps\""},
             {R"({"enabled":"yes"})", "loc.json: at /enabled: expected true or false"},
             {R"({"latitude":91})", "loc.json: at /latitude: expected degrees from -90 to 90"},
             {R"({"ipEchoUrl":"http://198.51.100.1/"})", "loc.json: at /ipEchoUrl: expected an https address"},
             {R"({"ipGeoBase":"https://ipapi.co/json"})", "loc.json: at /ipGeoBase: expected scheme, host and port"},
             {R"({"geocodeBase":5})", "loc.json: at /geocodeBase: expected scheme, host and port"},
             {R"({"port":1})", "loc.json: at /port: expected one of"},
             {"[1]", "loc.json: at /: expected an object"},
             {"{", "loc.json: not valid JSON"}}) {
        // Cleared so that the message of the previous row cannot be taken for this one's.
        error.clear();
        EXPECT_FALSE(LocationSettings::Parse(b.text, "loc.json", error)) << b.text;
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
    }
}

}  // namespace

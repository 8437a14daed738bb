#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/course/CourseFixture.h"

using namespace kitrace;
using engine::SceneObject;

namespace {
class AiLargeField : public CourseFixture {};
}  // namespace

// Racers find their own vehicle by their colour entry: a field larger than the catalogue must
// still give every racer an entry of its own, or parts go to someone else's vehicle.
TEST_F(AiLargeField, EveryRacerOfAFieldLargerThanTheCatalogueHasItsOwnColourEntry) {
    std::vector<ColorStub> given;
    RaceHooks::Get().initializeRacer = [&](SceneObject&, const std::string&, const engine::TemplateRef&, const ColorStub& color,
                                           bool) { given.push_back(color); };
    builder->NumberOfPlayers = 20;
    builder->SpawnLevel(Level("Two"));
    ASSERT_EQ(given.size(), 20u);
    std::set<std::string> ids, colours;
    for (const ColorStub& c : given) {
        ids.insert(c.id);
        colours.insert(fmt::format("{} {} {}", c.color.r, c.color.g, c.color.b));
    }
    EXPECT_EQ(ids.size(), given.size());
    EXPECT_LT(colours.size(), given.size());  // colours do repeat; only the entries differ

    std::vector<std::string> recoloured;
    RaceHooks::Get().setCharacterColor = [&](SceneObject&, const ColorStub& c) { recoloured.push_back(c.id); };
    builder->resetAiPlayerColors();
    EXPECT_EQ(std::set<std::string>(recoloured.begin(), recoloured.end()).size(), 19u);
}

TEST_F(AiLargeField, ASmallFieldKeepsTheCataloguesOwnEntries) {
    std::vector<std::string> ids;
    RaceHooks::Get().initializeRacer = [&](SceneObject&, const std::string&, const engine::TemplateRef&, const ColorStub& color,
                                           bool isUser) { if (!isUser) ids.push_back(color.id); };
    builder->SpawnLevel(Level("Two"));
    ASSERT_EQ(ids.size(), 3u);
    for (const std::string& id : ids) EXPECT_EQ(id.find('#'), std::string::npos) << id;
}

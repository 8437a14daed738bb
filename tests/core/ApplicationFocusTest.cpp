/*
 * Sends focus changes straight to the engine, without stepping a frame, and compares the order in
 * which listeners record them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

std::vector<std::string> heard;

class FocusListener : public Component {
public:
    std::string label;
    bool throws = false;
    void OnApplicationFocus(bool hasFocus) override {
        // Throws before recording, so this listener leaves no entry, and the ones created after it
        // must still be told.
        if (throws) throw std::runtime_error("listener broke");
        heard.push_back(label + (hasFocus ? "+" : "-"));
    }
};

TEST(ApplicationFocus, ReachesEnabledComponentsOfActiveObjectsInCreationOrder) {
    Engine engine;
    heard.clear();
    auto add = [](const char* label, bool throws = false) {
        auto* l = SceneObject::Create(label)->AddComponent<FocusListener>();
        l->label = label;
        l->throws = throws;
        return l;
    };
    add("a");
    add("broken", true);
    add("inactive")->sceneObject()->SetActive(false);
    add("disabled")->SetEnabled(false);
    FocusListener* child = add("child");
    // The child is created before its parent, so a walk down the hierarchy would give "parent"
    // first; expecting "child" first pins creation order.
    child->transform()->SetParent(add("parent")->transform());
    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a-", "child-", "parent-", "a+", "child+", "parent+"}));
}

}  // namespace

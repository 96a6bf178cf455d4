#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "json/JArray.h"
#include "json/JObject.h"

namespace EffectsTest {

namespace Json = LumoPlugin::Data::Json;

// Components of a template node, by name.
std::set<std::string> ComponentsOf(const Json::JObject& node) {
    std::set<std::string> names;
    if (!node.ContainsKey("components")) return names;
    auto list = node.GetItem("components")->AsArray();
    for (int i = 0; i < list->Count(); ++i)
        if (auto component = list->GetAt(i)->AsObject(); component->ContainsKey("component"))
            names.insert(component->GetItem("component")->AsString());
    return names;
}

void CollectSilentButtons(const Json::JObject& node, const std::string& path, std::vector<std::string>& silent) {
    auto names = ComponentsOf(node);
    bool pressable = names.count("Button") || names.count("Toggle");
    bool feedback = names.count("UIButtonScale") || names.count("UIButtonOffset") || names.count("UIButtonRotation");
    // A tap-anywhere cover is the whole screen: nothing to press in.
    if (pressable && !feedback && !names.count("FullScreen")) silent.push_back(path);
    if (!node.ContainsKey("children")) return;
    auto children = node.GetItem("children")->AsArray();
    for (int i = 0; i < children->Count(); ++i) {
        auto child = children->GetAt(i)->AsObject();
        CollectSilentButtons(*child, path + "/" + child->GetItem("name")->OptString("?"), silent);
    }
}

// A new screen's buttons are easily left without their press; this holds every template to it.
TEST(PressFeedbackTemplates, EveryButtonAndSwitchOfTheGamePressesIn) {
    // The desktop's advert card stands in for the advert network's own screen.
    const std::set<std::string> exempt = {"AdCard"};
    std::vector<std::string> silent;
    int templates = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(std::string(WG_SOURCE_DIR) + "/assets/Resources/UI")) {
        std::string file = entry.path().filename().string();
        if (file.size() < 9 || file.substr(file.size() - 9) != ".tpl.json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto root = Json::JObject::Parse(text.str());
        std::string name = root->GetItem("name")->AsString();
        ++templates;
        std::vector<std::string> found;
        CollectSilentButtons(*root, name, found);
        if (!exempt.count(name)) silent.insert(silent.end(), found.begin(), found.end());
    }
    EXPECT_GT(templates, 10);
    EXPECT_EQ(silent, std::vector<std::string>{}) << "give these a UIButtonScale (or UIButtonOffset)";
}

}  // namespace EffectsTest

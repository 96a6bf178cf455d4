#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Fields.h"
#include "engine/templates/Templates.h"

using namespace Engine;

namespace {

std::vector<std::string> g_events;

struct Label : Component {
    std::string text = "default";
    int size = 10;
    Color color;
    Vector2 offset;
    void Bind(Fields& f) override {
        f("text", text);
        f("size", size);
        f("color", color);
        f("offset", offset);
    }
    void Awake() override { g_events.push_back("Awake " + text); }
};

struct Panel : Component {
    Label* title = nullptr;
    Ref<Object> body;
    TemplateRef item;
    std::vector<int> counts;
    void Bind(Fields& f) override {
        f("title", title);
        f("body", body);
        f("item", item);
        f("counts", counts);
    }
    void Awake() override { g_events.push_back(std::string("Awake panel, title ") + (title ? title->text : "none")); }
};

struct TemplatesTest : ::testing::Test {
    World world;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wg-templates-" + std::to_string(::getpid()));
    std::string savedResources;

    void SetUp() override {
        world.MakeCurrent();
        g_events.clear();
        ComponentRegistry::Register<Label>("Label");
        ComponentRegistry::Register<Panel>("Panel");
        Templates::RegisterLoader();
        std::filesystem::create_directories(dir / "UI");
        savedResources = Paths::ResourcesPath();
        Paths::SetResourcesPath(dir.string());
        Resources::ClearCache();
    }
    void TearDown() override {
        world.Clear();
        Paths::SetResourcesPath(savedResources);
        Resources::ClearCache();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".tpl.json")) << text;
    }
};

TEST_F(TemplatesTest, FieldsAreBoundBeforeAnyHookAndReferencesResolve) {
    Write("UI/Panel", R"({
        "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -40]},
        "components": [{"component": "Panel", "title": "Top/Title", "body": "Body", "item": "UI/Item", "counts": [1, 2, 3]}],
        "children": [
            {"name": "Top", "children": [
                {"name": "Title", "components": [{"component": "Label", "text": "Hello", "size": 42,
                                                   "color": "#3FA66B", "offset": [3, 4]}]}]},
            {"name": "Body", "active": false}
        ]})");
    Object* panel = Templates::Instantiate("UI/Panel", nullptr);
    ASSERT_NE(panel, nullptr);
    auto* p = panel->GetComponent<Panel>();
    ASSERT_NE(p->title, nullptr);
    EXPECT_EQ(p->title->text, "Hello");
    EXPECT_EQ(p->title->size, 42);
    EXPECT_EQ(p->title->color, *Color::FromHex("#3FA66B"));
    EXPECT_EQ(p->title->offset, Vector2(3, 4));
    EXPECT_EQ(p->body.Get(), panel->Find("Body"));
    EXPECT_FALSE(p->body->ActiveSelf());
    EXPECT_EQ(p->item.path, "UI/Item");
    EXPECT_EQ(p->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(panel->sizeDelta, Vector2(-20, -40));
    // The panel's Awake already sees its bound title.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Awake panel, title Hello", "Awake Hello"}));
}

TEST_F(TemplatesTest, InstancesTakeOverridesAndKeepTheirOwnScope) {
    Write("UI/Item", R"({"name": "Item", "components": [{"component": "Panel", "title": "Caption"}],
                         "children": [{"name": "Caption", "components": [{"component": "Label", "text": "item"}]}]})");
    Write("UI/List", R"({"name": "List", "children": [
        {"template": "UI/Item", "name": "First"},
        {"template": "UI/Item", "name": "Second", "rect": {"pos": [0, -100]},
         "overrides": [{"path": "Caption", "component": "Label", "text": "second"}]}]})");
    Object* list = Templates::Instantiate("UI/List", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Find("First/Caption")->GetComponent<Label>()->text, "item");
    Object* second = list->Find("Second");
    EXPECT_EQ(second->GetComponent<Panel>()->title->text, "second");
    EXPECT_EQ(second->anchoredPosition, Vector2(0, -100));
}

TEST_F(TemplatesTest, BadContentIsLoggedAndSkipped) {
    LogCapture log;
    Log::SetQuiet(true);
    Write("UI/Loop", R"({"name": "Loop", "children": [{"template": "UI/Loop"}]})");
    Write("UI/Odd", R"({"name": "Odd", "components": [{"component": "Nope"}, {"component": "Label", "size": "big"}],
                        "children": [{"template": "UI/Missing"}]})");
    Write("UI/Broken", R"({"name": )");
    EXPECT_NE(Templates::Instantiate("UI/Loop", nullptr), nullptr);
    Object* odd = Templates::Instantiate("UI/Odd", nullptr);
    EXPECT_EQ(Templates::Instantiate("UI/Broken", nullptr), nullptr);
    EXPECT_EQ(Templates::Instantiate("UI/Absent", nullptr), nullptr);
    Log::SetQuiet(false);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetComponent<Label>()->size, 10);
    EXPECT_TRUE(log.Contains("nest too deep"));
    EXPECT_TRUE(log.Contains("unknown component type 'Nope'"));
    EXPECT_TRUE(log.Contains("field 'size' has a value of the wrong shape"));
    EXPECT_TRUE(log.Contains("template 'UI/Missing' not found"));
    EXPECT_TRUE(log.Contains("Template 'UI/Absent' not found"));
}

TEST_F(TemplatesTest, ScenesLoadTheirRoots) {
    std::filesystem::create_directories(dir / "Scenes");
    Write("Scenes/Menu", R"({"roots": [{"name": "Root"}, {"template": "UI/Item"}]})");
    Write("UI/Item", R"({"name": "Item"})");
    Templates::InstallSceneLoader(world);
    world.LoadSceneNow("Menu");
    EXPECT_NE(world.FindRoot("Root"), nullptr);
    EXPECT_NE(world.FindRoot("Item"), nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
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
    std::shared_ptr<Sprite> icon;
    void Bind(Fields& f) override {
        f("icon", icon);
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
        ComponentRegistry::Register<Animation>("Animation");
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
    Write("UI/Item", R"({"name": "Item"})");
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

TEST_F(TemplatesTest, AnyFaultFailsTheLoadNamingTheTemplateAndTheMember) {
    Write("UI/Item", R"({"name": "Item", "components": [{"component": "Label"}]})");
    Write("UI/Loop", R"({"name": "Loop", "children": [{"template": "UI/Loop"}]})");
    struct Case { const char* why; const char* text; const char* fault; } cases[] = {
        {"an unknown component", R"({"components": [{"component": "Nope"}]})",
         "UI/Bad: $.components[0].component: no component type 'Nope'"},
        {"a misspelt field", R"({"children": [{"components": [{"component": "Label", "txet": "x"}]}]})",
         "UI/Bad: $.children[0].components[0].txet: no such field"},
        {"a field of the wrong type", R"({"components": [{"component": "Label", "size": "big"}]})",
         "UI/Bad: $.components[0].size: not a number"},
        {"a fraction for an int", R"({"components": [{"component": "Label", "size": 2.5}]})",
         "$.components[0].size: 2.5 is not a whole number an int holds"},
        {"an int out of range", R"({"components": [{"component": "Label", "size": 3e10}]})",
         "$.components[0].size: 3"},
        {"a float out of range", R"({"components": [{"component": "Label", "offset": [1e39, 0]}]})",
         "$.components[0].offset: 1"},
        {"a colour that is none", R"({"components": [{"component": "Label", "color": "#12"}]})",
         "$.components[0].color: '#12' is not #RRGGBB"},
        {"a path to no object", R"({"components": [{"component": "Panel", "body": "Nobody"}]})",
         "$.components[0].body: no object at 'Nobody'"},
        {"an object without the component", R"({"components": [{"component": "Panel", "title": "Body"}],
                                                "children": [{"name": "Body"}]})",
         "$.components[0].title: 'Body' lacks the component"},
        {"a sprite of no atlas", R"({"components": [{"component": "Panel", "icon": "Atlas:star"}]})",
         "$.components[0].icon: no sprite 'Atlas:star'"},
        {"a default clip none of the clips is", R"({"components": [{"component": "Animation", "defaultClip": "Pulse"}]})",
         "$.components[0].defaultClip: none of the clips is named 'Pulse'"},
        {"a template reference to none", R"({"components": [{"component": "Panel", "item": "UI/Gone"}]})",
         "$.components[0].item: no template 'UI/Gone'"},
        {"a bad list entry", R"({"components": [{"component": "Panel", "counts": [1, "two"]}]})",
         "$.components[0].counts: [1]: not a number"},
        {"an instance of no template", R"({"children": [{}, {"template": "UI/Missing"}]})",
         "UI/Bad: $.children[1].template: no template 'UI/Missing'"},
        {"instances that never end", R"({"children": [{"template": "UI/Loop"}]})", "nest too deep at 'UI/Loop'"},
        {"a misspelt member of a node", R"({"chidlren": []})", "UI/Bad: $.chidlren: no such member"},
        {"a misspelt member of a rect", R"({"rect": {"poss": [0, 0]}})", "UI/Bad: $.rect.poss: no such member"},
        {"a rect value of the wrong type", R"({"rect": {"size": [1]}})", "UI/Bad: $.rect.size: not [x, y]"},
        {"children that are not a list", R"({"children": {}})", "UI/Bad: $.children: not an array"},
        {"an override of nothing", R"({"template": "UI/Item", "overrides": [{"path": "X", "component": "Label"}]})",
         "UI/Bad: $.overrides[0]: 'UI/Item' has no Label at 'X'"},
        {"a fault inside an instance, under its own name",
         R"({"template": "UI/Item", "overrides": [{"path": "", "component": "Label", "sise": 3}]})",
         "UI/Bad: $.overrides[0].sise: no such field"},
    };
    for (const auto& c : cases) {
        Resources::ClearCache();
        Write("UI/Bad", c.text);
        LogCapture log;
        Log::SetQuiet(true);
        const size_t roots = world.RootCount();
        EXPECT_EQ(Templates::Instantiate("UI/Bad", nullptr), nullptr) << c.why;
        EXPECT_EQ(world.RootCount(), roots) << c.why << ": the half-built tree is gone";
        Log::SetQuiet(false);
        EXPECT_TRUE(log.Contains(c.fault)) << c.why << "\n" << log.Text();
        const auto faults = Templates::Validate("UI/Bad");
        ASSERT_FALSE(faults.empty()) << c.why;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.why << ": " << faults[0];
    }
    EXPECT_TRUE(g_events.empty()) << "no hook runs in a template that fails";
    EXPECT_EQ(Templates::Validate("UI/Absent"), std::vector<std::string>{"[Template] UI/Absent: not found or not JSON"});
}

TEST_F(TemplatesTest, ValidatingRunsNoHookAndLeavesNothing) {
    Write("UI/Item", R"({"name": "Item"})");
    Write("UI/Good", R"({"components": [{"component": "Panel", "title": "T", "item": "UI/Item"}],
                         "children": [{"name": "T", "components": [{"component": "Label"}]}]})");
    EXPECT_TRUE(Templates::Validate("UI/Good").empty());
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(world.RootCount(), 0u);
}

TEST_F(TemplatesTest, ScenesLoadTheirRootsEachOnItsOwn) {
    std::filesystem::create_directories(dir / "Scenes");
    Write("Scenes/Menu", R"({"roots": [{"name": "Root"}, {"template": "UI/Item"}, {"name": "Bad", "activ": true}]})");
    Write("UI/Item", R"({"name": "Item"})");
    Templates::InstallSceneLoader(world);
    LogCapture log;
    Log::SetQuiet(true);
    world.LoadSceneNow("Menu");
    Log::SetQuiet(false);
    EXPECT_NE(world.FindRoot("Root"), nullptr);
    EXPECT_NE(world.FindRoot("Item"), nullptr);
    EXPECT_EQ(world.FindRoot("Bad"), nullptr);
    EXPECT_TRUE(log.Contains("[Template] Scenes/Menu: $.roots[2].activ: no such member"));
    EXPECT_EQ(Templates::Validate("Scenes/Menu"),
              std::vector<std::string>{"[Template] Scenes/Menu: $.roots[2].activ: no such member"});
}

}  // namespace

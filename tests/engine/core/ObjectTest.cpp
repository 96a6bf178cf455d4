#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

std::vector<std::string> g_calls;

struct Recorder : Component {
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

struct WorldTest : ::testing::Test {
    World world;
    void SetUp() override {
        world.MakeCurrent();
        g_calls.clear();
    }
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(WorldTest, HooksRunInLifeCycleOrder) {
    auto* root = Object::Create("root");
    root->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    world.Update();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update"}));
    world.Update();
    EXPECT_EQ(Take(), (Calls{"a.Update"}));
    root->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
    world.Update();
    EXPECT_EQ(Take(), Calls{});
    Object::Destroy(root);
    EXPECT_EQ(Take(), Calls{});  // deferred
    world.Update();
    EXPECT_EQ(Take(), (Calls{"a.OnDestroy"}));
}

TEST_F(WorldTest, InactiveObjectsWakeOnFirstActivationOnly) {
    auto* root = Object::Create("root");
    auto* child = Object::Create("child", root);
    root->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_EQ(Take(), Calls{});
    EXPECT_FALSE(child->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable", "c.OnEnable"}));
    // A component never awoken gets no OnDestroy.
    auto* sleeper = Object::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>("s");
    Object::Destroy(sleeper);
    world.Update();
    EXPECT_EQ(Take(), (Calls{"c.Start", "c.Update"}));
}

TEST_F(WorldTest, DisabledComponentSkipsEnableAndUpdate) {
    auto* root = Object::Create("root");
    auto* r = root->AddComponent<Recorder>("r");
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    world.Update();
    EXPECT_EQ(Take(), Calls{});
    r->SetEnabled(true);
    world.Update();
    EXPECT_EQ(Take(), (Calls{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(WorldTest, RefsEmptyAfterDestructionAtEndOfFrame) {
    auto* root = Object::Create("root");
    auto* child = Object::Create("child", root);
    auto* comp = child->AddComponent<Recorder>("c");
    Ref<Object> childRef = child;
    Ref<Recorder> compRef = comp;
    Ref<Component> baseRef = compRef;
    Object::Destroy(root);
    EXPECT_TRUE(childRef);  // still there until the frame ends
    EXPECT_TRUE(child->IsDestroying());
    world.Update();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(world.RootCount(), 0u);
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject) {
    auto* root = Object::Create("root");
    auto* r = root->AddComponent<Recorder>("r");
    Take();
    Object::Destroy(r);
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    world.Update();
    EXPECT_EQ(Take(), (Calls{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(root->Components().empty());
}

struct Clickable {
    virtual ~Clickable() = default;
};
struct Shape : Component {};
struct Square : Shape, Clickable {};
template <int N>
struct Kind : Component {};

template <int... N>
void AddKinds(Object* object, std::integer_sequence<int, N...>) {
    (object->AddComponent<Kind<N>>(), ...);
}

// Lookups by type are remembered per concrete type: the answers must stay those of
// dynamic_cast however often, in whatever order and over however many types they are asked.
TEST_F(WorldTest, ComponentsAreFoundByEveryTypeTheyAre) {
    auto* object = Object::Create("o");
    AddKinds(object, std::make_integer_sequence<int, 40>{});  // past the first tables' room
    auto* square = object->AddComponent<Square>();
    auto* shape = Object::Create("p")->AddComponent<Shape>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(object->GetComponent<Shape>(), square);
        EXPECT_EQ(object->GetComponent<Square>(), square);
        EXPECT_EQ(object->GetComponent<Clickable>(), static_cast<Clickable*>(square));
        EXPECT_EQ(object->GetComponent<Kind<39>>(), object->Components()[39].get());
        EXPECT_EQ(object->GetComponents<Component>().size(), 41u);
        EXPECT_EQ(shape->GetComponent<Shape>(), shape);
        EXPECT_EQ(shape->GetComponent<Square>(), nullptr);
        EXPECT_EQ(shape->GetComponent<Clickable>(), nullptr);
        EXPECT_EQ(shape->GetComponent<Kind<0>>(), nullptr);
        EXPECT_EQ(ComponentCast<Shape>(nullptr), nullptr);
    }
}

template <int... N>
bool HoldsNoKind(Object* object, std::integer_sequence<int, N...>) {
    return ((object->GetComponent<Kind<N>>() == nullptr) && ...);
}

// A node remembers the types it was found to hold none of, so each component added later must be
// found: also one added after the last of its type went, and one of a type past those it remembers.
TEST_F(WorldTest, ComponentsAddedAfterAMissAreFound) {
    auto* object = Object::Create("o");
    Object::Destroy(object->AddComponent<Shape>());
    EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
    EXPECT_TRUE(object->GetComponents<Shape>().empty());
    constexpr auto kinds = std::make_integer_sequence<int, 70>{};  // more types than it remembers
    EXPECT_TRUE(HoldsNoKind(object, kinds));
    auto* shape = object->AddComponent<Shape>();
    AddKinds(object, kinds);
    EXPECT_EQ(object->GetComponent<Shape>(), shape);
    EXPECT_EQ(object->GetComponents<Shape>(), std::vector<Shape*>{shape});
    EXPECT_EQ(object->GetComponent<Kind<0>>(), object->Components()[2].get());
    EXPECT_EQ(object->GetComponent<Kind<69>>(), object->Components()[71].get());
    world.Update();  // the destroyed Shape goes
    EXPECT_EQ(object->GetComponent<Kind<69>>(), object->Components()[70].get());
    EXPECT_EQ(object->GetComponent<Square>(), nullptr);
}

TEST_F(WorldTest, SceneLoadKeepsPersistentRoots) {
    world.SetSceneLoader([](World&, const std::string& name) { Object::Create(name + "-root"); });
    world.LoadSceneNow("Menu");
    auto* keep = Object::Create("client");
    world.DontDestroyOnLoad(keep);
    Ref<Object> menu = world.FindRoot("Menu-root");
    world.LoadScene("Menu");
    EXPECT_TRUE(menu);
    world.Update();
    EXPECT_FALSE(menu);
    EXPECT_NE(world.FindRoot("client"), nullptr);
    EXPECT_NE(world.FindRoot("Menu-root"), nullptr);
    EXPECT_EQ(world.RootCount(), 2u);
}

TEST_F(WorldTest, SiblingOrderAndFind) {
    auto* root = Object::Create("root");
    auto* a = Object::Create("a", root);
    auto* b = Object::Create("b", root);
    Object::Create("leaf", b);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_NE(root->Find("b/leaf"), nullptr);
    EXPECT_EQ(root->Find("a/leaf"), nullptr);
    b->SetParent(a);
    EXPECT_EQ(root->Find("a/b/leaf")->Name(), "leaf");
    a->SetParent(b);  // a cycle is refused
    EXPECT_EQ(a->Parent(), root);
}

TEST_F(WorldTest, RectTransformMath) {
    auto* root = Object::Create("root");
    root->sizeDelta = {1000, 2000};
    root->anchoredPosition = {500, 1000};  // lower-left corner at the origin
    auto* child = Object::Create("child", root);
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expectWorld;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 975, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 980, 1960}},
        {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 100}, {10, 1890, 100, 100}},
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 100}, {800, 0, 200, 100}},
    };
    for (const auto& c : cases) {
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.anchored;
        child->sizeDelta = c.sizeDelta;
        Vector2 corners[4];
        child->GetWorldCorners(corners);
        Rect world = Rect::MinMax(corners[0], corners[2]);
        EXPECT_NEAR(world.x, c.expectWorld.x, 1e-3);
        EXPECT_NEAR(world.y, c.expectWorld.y, 1e-3);
        EXPECT_NEAR(world.width, c.expectWorld.width, 1e-3);
        EXPECT_NEAR(world.height, c.expectWorld.height, 1e-3);
    }
    child->SetPosition({300, 400});
    EXPECT_NEAR(child->Position().x, 300, 1e-3);
    EXPECT_NEAR(child->Position().y, 400, 1e-3);
    root->localScale = {2, 2, 1};
    root->localRotation = 90;
    Vector2 local = child->InverseTransformPoint(child->TransformPoint({7, -3}));
    EXPECT_NEAR(local.x, 7, 1e-3);
    EXPECT_NEAR(local.y, -3, 1e-3);
}

}  // namespace

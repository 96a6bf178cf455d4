/*
 * Tests the pool inside the UI module, which hands out instances by template and takes them back,
 * and then the static Ins lookup of single screens and modules. The pool tests judge Spawn,
 * Despawn and Clean by the returned pointers, the list kept for each template, the recorded hooks
 * and the logged errors. Where a test expects a Ref to be empty, it runs world.Update first, so
 * that pending destruction has had its turn.
 */
#include <string>
#include <vector>

#include "ui/framework/FrameworkFixture.h"
#include "ui/framework/SingleUiBehaviour.h"

using namespace FrameworkTest;

TEST_F(FrameworkFixture, PoolReusesParkedInstancesOldestFirst) {
    auto& pool = Mod();
    auto tpl = pool.GetTemplate("UI/A");
    Engine::Object* first = pool.Spawn(tpl);
    Engine::Object* second = pool.Spawn(tpl);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->Parent(), pool.GetObject());
    pool.Despawn(first, false);
    pool.Despawn(second, false);
    EXPECT_FALSE(first->ActiveSelf());

    // Both instances are parked here, and the one parked first comes back first. The third Spawn
    // finds nothing parked and has to make a new instance.
    EXPECT_EQ(pool.Spawn(tpl), first);
    EXPECT_EQ(pool.Spawn(tpl), second);
    EXPECT_NE(pool.Spawn(tpl), first);
    EXPECT_EQ(pool.ListOf(tpl)->SpawnedCount(), 3u);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"A:Spawned", "A:Spawned", "A:Despawn", "A:Despawn",
                                                      "A:Spawned", "A:Spawned", "A:Spawned"}));
}

TEST_F(FrameworkFixture, PoolIgnoresWhatItDidNotHandOut) {
    auto& pool = Mod();
    Engine::Object* stranger = Engine::Templates::Instantiate("UI/B", nullptr);
    Engine::Object* mine = pool.Spawn(pool.GetTemplate("UI/A"));
    pool.Despawn(mine, false);
    // Drops the Spawned and Despawn hooks of the preparation, so the check below sees only what
    // the three ignored calls send.
    TakeEvents();

    pool.Despawn(nullptr, true);
    pool.Despawn(stranger, true);
    pool.Despawn(mine, true);  // already parked
    world.Update();
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(stranger->IsDestroying());
    EXPECT_FALSE(mine->IsDestroying());
}

TEST_F(FrameworkFixture, AParkedInstanceDestroyedFromOutsideIsSkippedWithAnError) {
    auto& pool = Mod();
    auto tpl = pool.GetTemplate("UI/A");
    // A Ref and not a raw pointer, because it can still be asked after the object is destroyed.
    Engine::Ref<Engine::Object> gone = pool.Spawn(tpl);
    Engine::Object* kept = pool.Spawn(tpl);
    pool.Despawn(gone.Get(), false);
    pool.Despawn(kept, false);
    Engine::Object::Destroy(gone.Get());

    ErrorLines errors;
    // The destroyed instance was parked first, so Spawn meets it first, logs the error and goes on
    // to the next. This happens before world.Update, so an instance only marked for destruction
    // already counts as gone.
    EXPECT_EQ(pool.Spawn(tpl), kept);
    EXPECT_EQ(errors.lines,
              std::vector<std::string>{"生成物体:A时出错，回收池中的一个实例为空，你是否手动的销毁了该物体"});
    world.Update();
    EXPECT_FALSE(gone);
    Engine::Object* fresh = pool.Spawn(tpl);
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, kept);
}

TEST_F(FrameworkFixture, CleanForgetsEverythingAndDestroysOnlyWhenAsked) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy);
        ResetMod();
        auto& pool = Mod();
        auto tpl = pool.GetTemplate("UI/A");
        Engine::Ref<Engine::Object> out = pool.Spawn(tpl);
        Engine::Ref<Engine::Object> parked = pool.Spawn(tpl);
        pool.Despawn(parked.Get(), false);
        pool.Clean(destroy);
        world.Update();
        // The list is dropped in both cases. The flag decides only whether the objects go too, and
        // it treats the one handed out and the parked one alike.
        EXPECT_EQ(pool.ListOf(tpl), nullptr);
        EXPECT_FALSE(pool.IsSpawned(out.Get()));
        EXPECT_EQ(static_cast<bool>(out), !destroy);
        EXPECT_EQ(static_cast<bool>(parked), !destroy);
    }
}

TEST_F(FrameworkFixture, ASpawnedInstanceIsNotOnTheStack) {
    Engine::Object* icon = Mod().Spawn("UI/A");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_TRUE(Mod().Pages.empty());
    // Spawned without Show: the show hook belongs to screens opened on the stack.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"A:Spawned"});
}

namespace {

// Notes what Ins returns inside its own hooks, which shows that it is set before the show hook and
// still set during the close hook.
class Single : public LumoUI::SingleUiBehaviour<Single> {
public:
    void OnUIShow(const LumoUI::UIArgs&) override { insDuringShow = Ins(); }
    void OnUIClose() override { insDuringClose = Ins(); }
    Single* insDuringShow = nullptr;
    Single* insDuringClose = nullptr;
};

class TestMod : public LumoUI::UIMod<TestMod> {};

}  // namespace

TEST_F(FrameworkFixture, SingleScreensAreFoundThroughInsWhileShown) {
    Engine::ComponentRegistry::Register<Single>("Single");
    Write("UI/S", R"({"name": "S", "components": [{"component": "Single"}]})");
    auto& mod = Mod();
    mod.Cover({"UI/S"});
    auto* first = TopInstance()->GetComponent<Single>();
    EXPECT_EQ(first->insDuringShow, first);
    EXPECT_EQ(Single::Ins(), first);

    // A second one takes over; the first closing does not clear the second.
    mod.Overlay({"UI/S"});
    auto* two = TopInstance()->GetComponent<Single>();
    EXPECT_EQ(Single::Ins(), two);
    // No group matches nullptr, so the whole stack closes from the top, and the second screen gets
    // its close hook while it is still Ins.
    mod.BackTo(nullptr, true);
    EXPECT_EQ(two->insDuringClose, two);
    EXPECT_EQ(Single::Ins(), nullptr);

    // Destroyed without being closed: Ins reads as none.
    mod.Cover({"UI/S"});
    world.Clear();
    EXPECT_EQ(Single::Ins(), nullptr);
}

TEST_F(FrameworkFixture, AModuleIsInsFromWakingUntilDestroyed) {
    Engine::ComponentRegistry::Register<TestMod>("TestMod");
    // The stack tests see an order step of 20 and a group object when the root sets neither, so 7
    // and false can only come from this template.
    Write("UI/TestRoot", R"({"name": "TestRoot", "components": [{"component": "Canvas"},
        {"component": "TestMod", "CanvasSortOffset": 7, "CreateGroupObject": false}]})");
    Engine::Object* root = Engine::Templates::Instantiate("UI/TestRoot", nullptr);
    auto* mod = root->GetComponent<TestMod>();
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(TestMod::Ins(), mod);
    EXPECT_EQ(mod->CanvasSortOffset, 7);
    EXPECT_FALSE(mod->CreateGroupObject);
    EXPECT_EQ(mod->ThisCanvas.Get(), root->GetComponent<Engine::Canvas>());
    Engine::Object::Destroy(root);
    world.Update();
    EXPECT_EQ(TestMod::Ins(), nullptr);
}

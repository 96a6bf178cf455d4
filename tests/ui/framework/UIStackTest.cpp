/*
 * Drives the UI stack, where pages hold groups and groups hold the opened instances. Cover adds a
 * page, Overlay adds a group to the top page, Back removes the top group, and BackTo removes
 * groups until the given one is on top. The tests compare the recorded hooks, the logged errors
 * and the state of the objects after each move. The hooks of all screens land in one shared list,
 * so a test empties it between preparing a stack and making the move it checks.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/FrameworkFixture.h"
#include "ui/framework/IBackKeyHandler.h"

using namespace FrameworkTest;
using LumoUI::UIArgs;
using LumoUI::UIGroup;
using LumoUI::UIMod;

namespace {

using Groups = std::vector<std::shared_ptr<UIGroup>>;

// One move on the stack. The first function builds the stack and may keep groups in the list, the
// second makes the move and can name those groups as targets, and expected is the full hook
// sequence of the move alone.
struct HookCase {
    const char* name;
    std::function<void(UIMod<>&, Groups&)> before;  // not recorded
    std::function<void(UIMod<>&, Groups&)> act;
    std::vector<std::string> expected;
};

}  // namespace

TEST_F(FrameworkFixture, EachTransitionSendsItsHooksInOrder) {
    std::vector<HookCase> cases = {
        {"cover on an empty stack: no pause",
         [](auto&, auto&) {},
         [](auto& m, auto&) { m.Cover({"UI/A"}); },
         {"A:Spawned", "A:Show"}},
        {"cover pauses every item of the page below",
         [](auto& m, auto&) {
             // Two groups on one page: the pause has to reach both, from the bottom up.
             m.Cover({"UI/A"});
             m.Overlay({"UI/B"});
         },
         [](auto& m, auto&) { m.Cover({"UI/C"}); },
         {"A:Pause(cover)", "B:Pause(cover)", "C:Spawned", "C:Show"}},
        {"overlay on an empty stack starts a page",
         [](auto&, auto&) {},
         [](auto& m, auto&) { m.Overlay({"UI/A"}); },
         {"A:Spawned", "A:Show"}},
        {"a group spawns all before showing any",
         [](auto& m, auto&) { m.Cover({"UI/A"}); },
         [](auto& m, auto&) {
             // Both screens get the same arguments. Show(1) gives the number of arguments, not the
             // value that was passed.
             m.Overlay({"UI/Block", "UI/B"}, {1});
         },
         {"A:Pause(overlay)", "Block:Spawned", "B:Spawned", "Block:Show(1)", "B:Show(1)"}},
        {"overlay tells only the last group",
         [](auto& m, auto&) {
             // The first overlay has already paused A, so the second one pauses only B.
             m.Cover({"UI/A"});
             m.Overlay({"UI/B"});
         },
         [](auto& m, auto&) { m.Overlay({"UI/C"}); },
         {"B:Pause(overlay)", "C:Spawned", "C:Show"}},
        {"back over an overlay resumes the group below",
         [](auto& m, auto&) {
             // Every screen of the group is closed before the first is despawned, so no close hook
             // runs after a neighbour has been handed back.
             m.Cover({"UI/A"});
             m.Overlay({"UI/Block", "UI/B"});
         },
         [](auto& m, auto&) { m.Back(true); },
         {"Block:Close", "B:Close", "Block:Despawn", "B:Despawn", "A:Resume(overlay)"}},
        {"back over a cover resumes the whole page",
         [](auto& m, auto&) {
             // A and B share the covered page, so each gets one resume from the cover. A gets none
             // for the overlay, because B still lies over it.
             m.Cover({"UI/A"});
             m.Overlay({"UI/B"});
             m.Cover({"UI/C"});
         },
         [](auto& m, auto&) { m.Back(true); },
         {"C:Close", "C:Despawn", "A:Resume(cover)", "B:Resume(cover)"}},
        {"back of the only group",
         [](auto& m, auto&) { m.Cover({"UI/A"}); },
         [](auto& m, auto&) { m.Back(false); },
         {"A:Close", "A:Despawn"}},
        {"back-to across a page uncovers it and resumes the target twice",
         [](auto& m, auto& g) {
             // A lies under B, and their page lies under C and D. D, C and B close in that order,
             // and B is never resumed on the way. A then hears two resumes, one for the cover that
             // went and one for the overlay that went.
             g.push_back(m.Cover({"UI/A"}));
             m.Overlay({"UI/B"});
             m.Cover({"UI/C"});
             m.Overlay({"UI/D"});
         },
         [](auto& m, auto& g) { m.BackTo(g[0], true); },
         {"D:Close", "D:Despawn", "C:Close", "C:Despawn", "B:Close", "B:Despawn", "A:Resume(cover)",
          "A:Resume(overlay)"}},
        {"back-to within a page",
         [](auto& m, auto& g) {
             // Each group is closed and despawned before the next one starts, from the top down. B
             // is removed without a resume, since it is not the target.
             g.push_back(m.Cover({"UI/A"}));
             m.Overlay({"UI/B"});
             m.Overlay({"UI/C"});
         },
         [](auto& m, auto& g) { m.BackTo(g[0], true); },
         {"C:Close", "C:Despawn", "B:Close", "B:Despawn", "A:Resume(overlay)"}},
        {"back-to the top group does nothing",
         [](auto& m, auto& g) {
             m.Cover({"UI/A"});
             g.push_back(m.Overlay({"UI/B"}));
         },
         [](auto& m, auto& g) { m.BackTo(g[0], true); },
         {}},
        {"back-to a group not on the stack clears it",
         [](auto& m, auto&) {
             // No group matches nullptr, so nothing stops the removal. A goes straight to its
             // close hook, without being resumed when B leaves.
             m.Cover({"UI/A"});
             m.Cover({"UI/B"});
         },
         [](auto& m, auto&) { m.BackTo(nullptr, true); },
         {"B:Close", "B:Despawn", "A:Close", "A:Despawn"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the world and forgets the old module, so the next Mod() call makes a new one with
        // an empty stack.
        ResetMod();
        auto& mod = Mod();
        Groups groups;
        c.before(mod, groups);
        Events().clear();
        c.act(mod, groups);
        EXPECT_EQ(TakeEvents(), c.expected);
    }
}

TEST_F(FrameworkFixture, EveryHookComponentOfTheRootIsToldInComponentOrderAndChildrenAreNot) {
    // The typed call has to follow the Show of its own component, before the next component is
    // told: y:Show, y:Args, z:Show, z:Args. The child carries a recorder too, so a hook that
    // reached below the root would show up in the list.
    Write("UI/Two", R"({"name": "Two", "components": [
        {"component": "Recorder", "tag": "x"}, {"component": "ArgsRecorder", "tag": "y"}, {"component": "ArgsRecorder", "tag": "z"}],
        "children": [{"name": "Child", "components": [{"component": "ArgsRecorder", "tag": "child"}]}]})");
    Mod().Cover({"UI/A"});
    TakeEvents();
    Mod().Overlay({"UI/Two"}, {7, "seven"});
    Mod().Back(true);
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"A:Pause(overlay)", "x:Spawned", "y:Spawned", "z:Spawned",
                                        "x:Show(2)", "y:Show(2)", "y:Args(7,seven)", "z:Show(2)",
                                        "z:Args(7,seven)", "x:Close", "y:Close", "z:Close", "x:Despawn",
                                        "y:Despawn", "z:Despawn", "A:Resume(overlay)"}));
}

TEST_F(FrameworkFixture, ShowArgumentsThatDoNotFitAreLoggedAndTheHandlerIsSkipped) {
    // The typed handler of this component takes an int and a string, so only two fitting arguments
    // reach it. The untyped show hook gets the raw list and runs in every case.
    WriteScreen("Typed", "ArgsRecorder");
    // Here expected leaves out the Spawned hook, and error is the end of the log line, or null
    // where the typed handler has to run. In the second case the double 2.0 arrives as the int 2.
    struct Case {
        const char* name;
        UIArgs args;
        std::vector<std::string> expected;
        const char* error;
    } cases[] = {
        {"numbers convert, strings from literals",
         {7L, "seven"},
         {"Typed:Show(2)", "Typed:Args(7,seven)"},
         nullptr},
        {"std::string", {2.0, std::string("two")}, {"Typed:Show(2)", "Typed:Args(2,two)"}, nullptr},
        {"too few", {7}, {"Typed:Show(1)"}, "expected 2 arguments, got 1"},
        {"none", {}, {"Typed:Show"}, "expected 2 arguments, got 0"},
        {"wrong type", {"seven", 7}, {"Typed:Show(2)"}, "argument 0 does not fit its parameter"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLines errors;
        Mod().Cover({"UI/Typed"}, false, c.args);
        // Skips the Spawned hook, which comes first in each case.
        EXPECT_EQ(std::vector<std::string>(Events().begin() + 1, Events().end()), c.expected);
        if (c.error)
            EXPECT_EQ(errors.lines,
                      std::vector<std::string>{std::string("[LumoUI] OnUIShowArgs on Typed not called: ") +
                                               c.error});
        else
            EXPECT_TRUE(errors.lines.empty());
        Mod().Back(true);
        // Back has added close and despawn hooks. If they stayed, the next case would skip one of
        // them in place of its Spawned hook.
        Events().clear();
    }
}

TEST_F(FrameworkFixture, CoverHidesThePageBelowAndBackShowsItBeforeResuming) {
    Mod().Cover({"UI/A"});
    Engine::Object* a = TopInstance();
    Mod().Overlay({"UI/B"});
    Engine::Object* b = TopInstance();
    Mod().Cover({"UI/C"});
    // The whole covered page is hidden, not only its top group.
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());

    Mod().Back(true);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    // The recorder notes this flag inside the resume hook, so it shows that the object was active
    // by then, which the checks after Back cannot tell.
    EXPECT_TRUE(a->GetComponent<Recorder>()->activeAtResume);
    EXPECT_TRUE(b->GetComponent<Recorder>()->activeAtResume);
}

TEST_F(FrameworkFixture, OverlayLeavesTheGroupBelowVisible) {
    Mod().Cover({"UI/A"});
    Engine::Object* a = TopInstance();
    Mod().Overlay({"UI/Block", "UI/B"});
    EXPECT_TRUE(a->ActiveSelf());
    Mod().Back(true);
    EXPECT_TRUE(a->GetComponent<Recorder>()->activeAtResume);
    // The overlay joined A's page as a second group, so Back leaves the page in place with one
    // group.
    ASSERT_EQ(Mod().Pages.size(), 1u);
    EXPECT_EQ(Mod().Pages[0]->Groups.size(), 1u);
}

TEST_F(FrameworkFixture, BackDestroysOrParksAndAlwaysDropsTheGroupObject) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroy" : "park");
        ResetMod();
        auto& mod = Mod();
        mod.Cover({"UI/A"});
        Engine::Ref<Engine::Object> a = TopInstance();
        // Taken while the screen is open, because a parked instance has another parent.
        Engine::Ref<Engine::Object> group = a->Parent();
        mod.Back(destroy);
        world.Update();
        EXPECT_TRUE(mod.Pages.empty());
        EXPECT_FALSE(group);
        auto* list = mod.ListOf(mod.GetTemplate("UI/A"));
        // The list outlives its last instance, so a null here would mean that the template itself
        // had been forgotten.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->SpawnedCount(), 0u);
        if (destroy) {
            EXPECT_FALSE(a);
            EXPECT_EQ(list->DespawnedCount(), 0u);
            continue;
        }
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->ActiveSelf());
        // Parking moves the instance out of the group object. It has to, since the group object is
        // destroyed in both cases.
        EXPECT_EQ(a->Parent(), mod.GetObject());
        EXPECT_EQ(list->DespawnedCount(), 1u);

        // The parked instance comes back, active, and is told it was spawned again.
        Events().clear();
        mod.Cover({"UI/A"});
        EXPECT_EQ(TopInstance(), a.Get());
        EXPECT_TRUE(a->ActiveSelf());
        EXPECT_EQ(a->Parent()->Name(), "Group");
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"A:Spawned", "A:Show"}));
    }
}

TEST_F(FrameworkFixture, GroupsGetAFullScreenContainerOnlyWhenAsked) {
    for (bool createGroupObject : {true, false}) {
        SCOPED_TRACE(createGroupObject);
        ResetMod();
        auto& mod = Mod();
        mod.CreateGroupObject = createGroupObject;
        auto group = mod.Overlay({"UI/Block", "UI/B"});
        // With a group object this is the container, otherwise it is the module's own object. Both
        // instances have to share it.
        Engine::Object* parent = group->Items.at(0).Instance->Parent();
        EXPECT_EQ(group->Items.at(1).Instance->Parent(), parent);
        if (!createGroupObject) {
            EXPECT_FALSE(group->Container);
            EXPECT_EQ(parent, mod.GetObject());
            continue;
        }
        ASSERT_EQ(group->Container.Get(), parent);
        EXPECT_EQ(parent->Name(), "Group");
        EXPECT_EQ(parent->Parent(), mod.GetObject());
        // Anchors from (0,0) to (1,1) with no extra size stretch the container over its whole
        // parent.
        EXPECT_EQ(parent->anchorMin, (Engine::Vector2{0, 0}));
        EXPECT_EQ(parent->anchorMax, (Engine::Vector2{1, 1}));
        EXPECT_EQ(parent->sizeDelta, (Engine::Vector2{0, 0}));
    }
}

TEST_F(FrameworkFixture, VisibleInstancesOfTheTopPageAreOrderedByTheOffset) {
    auto& mod = Mod();
    auto a = mod.Cover({"UI/A"});
    auto bb = mod.Overlay({"UI/Block", "UI/B"});
    auto c = mod.Overlay({"UI/C"});
    // Gives -1 where there is no canvas, so a missing one fails the comparison instead of being
    // dereferenced.
    auto order = [](const std::shared_ptr<UIGroup>& g, size_t i) {
        auto* canvas = g->Items.at(i).InstanceCanvas.Get();
        EXPECT_TRUE(canvas && canvas->overrideSorting);
        return canvas ? canvas->sortingOrder : -1;
    };
    // The step counts instances, not groups. With a base of 5, A gets 5, the two instances of the
    // second group get 25 and 45, and C gets 65.
    EXPECT_EQ((std::vector<int>{order(a, 0), order(bb, 0), order(bb, 1), order(c, 0)}),
              (std::vector<int>{BASE_ORDER, BASE_ORDER + 20, BASE_ORDER + 40, BASE_ORDER + 60}));

    // A hidden instance uses up no order.
    bb->Items.at(1).Instance->SetActive(false);
    // With B hidden, C moves down from 65 to 45, the number B had.
    mod.UpdateCanvasOrder();
    EXPECT_EQ((std::vector<int>{order(a, 0), order(bb, 0), order(c, 0)}),
              (std::vector<int>{BASE_ORDER, BASE_ORDER + 20, BASE_ORDER + 40}));

    // A new page starts from the base again; the covered one keeps its numbers.
    auto d = mod.Cover({"UI/D"});
    EXPECT_EQ(order(d, 0), BASE_ORDER);
    EXPECT_EQ(order(c, 0), BASE_ORDER + 40);
}

TEST_F(FrameworkFixture, WithoutCanvasPerObjectNoCanvasIsAddedOrOrdered) {
    // This screen brings its own canvas, which has to keep its order of 3 and not be moved to the
    // base of 5.
    Write("UI/Own", R"({"name": "Own", "components": [{"component": "Canvas", "sortingOrder": 3}]})");
    auto& mod = Mod();
    mod.CreateCanvasPerObject = false;
    auto group = mod.Cover({"UI/A", "UI/Own"});
    EXPECT_FALSE(group->Items.at(0).InstanceCanvas);
    EXPECT_EQ(group->Items.at(0).Instance->GetComponent<Engine::Canvas>(), nullptr);
    // InstanceCanvas stays empty even where the object has a canvas, so it stands only for one
    // that the module orders.
    EXPECT_FALSE(group->Items.at(1).InstanceCanvas);
    EXPECT_EQ(group->Items.at(1).Instance->GetComponent<Engine::Canvas>()->sortingOrder, 3);
}

TEST_F(FrameworkFixture, BackingOutOfAnEmptyStackLogsAndChangesNothing) {
    // The error is the whole line that has to be logged, once and with no other beside it.
    struct Case {
        const char* name;
        std::function<void(UIMod<>&)> act;
        const char* error;
    } cases[] = {
        {"Back", [](UIMod<>& m) { m.Back(true); }, "没有任何界面可以回退"},
        {"BackTo", [](UIMod<>& m) { m.BackTo(nullptr, true); }, "fail"},
    };
    // Both cases use the same module, since a call that changes nothing leaves nothing to reset.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLines errors;
        c.act(Mod());
        EXPECT_EQ(errors.lines, std::vector<std::string>{c.error});
        EXPECT_TRUE(Mod().Pages.empty());
        EXPECT_TRUE(Events().empty());
    }
}

// Opens a dialog from its own show hook, as the hall does with the daily bonus.
class Opener : public Recorder {
public:
    void OnUIShow(const UIArgs& args) override {
        Recorder::OnUIShow(args);
        // The overlay runs to its end inside this call: the hall is paused and B is shown before
        // the hall's own show hook returns.
        GetObject()->GetComponentInParent<UIMod<>>()->Overlay({"UI/B"});
        Events().push_back(tag + ":ShowReturned");
    }
};

TEST_F(FrameworkFixture, AShowHookMayOpenAnotherScreen) {
    Engine::ComponentRegistry::Register<Opener>("Opener");
    WriteScreen("Hall", "Opener");
    Mod().Cover({"UI/Hall"});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Hall:Spawned", "Hall:Show", "Hall:Pause(overlay)",
                                                      "B:Spawned", "B:Show", "Hall:ShowReturned"}));
    // The nested overlay found the hall's group already on the stack. Had the group been added
    // only after its show hook, the overlay would have started a page of its own.
    ASSERT_EQ(Mod().Pages.size(), 1u);
    EXPECT_EQ(Mod().Pages[0]->Groups.size(), 2u);
    Mod().Back(true);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"B:Close", "B:Despawn", "Hall:Resume(overlay)"}));
}

TEST_F(FrameworkFixture, AMissingTemplateIsLoggedAndLeftOutOfItsGroup) {
    ErrorLines errors;
    auto group = Mod().Overlay({"UI/Nope", "UI/B"});
    EXPECT_EQ(errors.lines, std::vector<std::string>{"[LumoUI] UI template not found: UI/Nope"});
    // The group is still made, from the templates that were found, and it can be backed out of
    // like any other.
    ASSERT_EQ(group->Items.size(), 1u);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"B:Spawned", "B:Show"}));
    Mod().Back(true);
    EXPECT_TRUE(Mod().Pages.empty());
}

namespace {

// Answers the back key as told, and writes down that it was asked.
class BackTaker : public Engine::Component, public LumoUI::IBackKeyHandler {
public:
    std::string tag = "?";
    bool takes = true;
    void Bind(Engine::Fields& f) override {
        f("tag", tag);
        f("takes", takes);
    }
    bool OnBackKey() override {
        Events().push_back(tag + ":Back");
        // True ends the search for someone to take the key. False leaves it to the module, which
        // may then close the dialog.
        return takes;
    }
};

}  // namespace

TEST_F(FrameworkFixture, TheBackKeyGoesToTheTopGroupsHandlerAndOtherwiseClosesADialog) {
    Engine::ComponentRegistry::Register<BackTaker>("BackTaker");
    // A screen with a handler on a child that may be hidden.
    auto screen = [this](const std::string& name, bool takes, bool active) {
        // The recorder and the handler share the screen's name as their tag, so the events tell
        // which screen was asked and which was closed. The handler sits on a child, so it is found
        // only by looking below the root.
        Write("UI/" + name, R"({"name": ")" + name + R"(", "components": [{"component": "Recorder", "tag": ")" + name +
                                R"("}], "children": [{"name": "Close", "active": )" + (active ? "true" : "false") +
                                R"(, "components": [{"component": "BackTaker", "tag": ")" + name + R"(", "takes": )" +
                                (takes ? "true" : "false") + "}]}]}");
    };
    screen("Takes", true, true);
    screen("Declines", false, true);
    screen("Hidden", true, false);
    // A visible handler anywhere in the top group is asked first, even if it is not on the group's
    // first screen. If none takes the key, a group lying over another is closed and the key counts
    // as handled. A lone screen stays open and the result is false.
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> opened;  // the first covers, the rest are laid over
        bool handled;
        size_t groupsAfter;
        std::vector<std::string> events;
    } cases[] = {
        {"a screen without a handler keeps the key", {{"UI/A"}}, false, 1, {}},
        {"a screen's handler takes it", {{"UI/Takes"}}, true, 1, {"Takes:Back"}},
        {"a dialog without a handler closes",
         {{"UI/A"}, {"UI/Block", "UI/B"}},
         true,
         1,
         {"Block:Close", "B:Close", "Block:Despawn", "B:Despawn", "A:Resume(overlay)"}},
        {"a dialog's handler takes it and the dialog stays", {{"UI/A"}, {"UI/Block", "UI/Takes"}}, true, 2, {"Takes:Back"}},
        {"a handler that declines leaves the dialog to close",
         {{"UI/A"}, {"UI/Block", "UI/Declines"}},
         true,
         1,
         {"Declines:Back", "Block:Close", "Declines:Close", "Block:Despawn", "Declines:Despawn", "A:Resume(overlay)"}},
        {"a hidden handler is not asked",
         {{"UI/A"}, {"UI/Hidden"}},
         true,
         1,
         {"Hidden:Close", "Hidden:Despawn", "A:Resume(overlay)"}},
        {"the handler of a group below is not asked",
         {{"UI/Takes"}, {"UI/B"}},
         true,
         1,
         {"B:Close", "B:Despawn", "Takes:Resume(overlay)"}},
    };
    for (const auto& c : cases) {
        ResetMod();
        Mod().Cover(c.opened.front());
        // Starts at 1 because the first entry has already been opened as the page.
        for (size_t i = 1; i < c.opened.size(); ++i) Mod().Overlay(c.opened[i]);
        // Only the hooks sent by the back key itself are compared.
        TakeEvents();
        EXPECT_EQ(Mod().HandleBackKey(), c.handled) << c.name;
        EXPECT_EQ(Mod().TopPage()->Groups.size(), c.groupsAfter) << c.name;
        EXPECT_EQ(TakeEvents(), c.events) << c.name;
    }
    ResetMod();
    // The new module has no page, so there is nothing to ask and nothing to close.
    EXPECT_FALSE(Mod().HandleBackKey()) << "nothing open";
}

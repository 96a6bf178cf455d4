#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/support/TempDir.h"
#include "engine/support/TemplateFaults.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Fields.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiComponents.h"
#include "ui/framework/RegisterFrameworkComponents.h"
#include "ui/framework/UIBehaviour.h"
#include "ui/framework/UIMod.h"

namespace FrameworkTest {

// Every hook any recorder saw, as "tag:Hook".
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes down each hook it gets under its tag.
class Recorder : public LumoUI::UIBehaviour {
public:
    std::string tag = "?";
    void Bind(Engine::Fields& f) override { f("tag", tag); }

    void OnUISpawned() override { Events().push_back(tag + ":Spawned"); }
    void OnUIDespawn() override { Events().push_back(tag + ":Despawn"); }
    void OnUIShow(const LumoUI::UIArgs& args) override {
        Events().push_back(tag + ":Show" + (args.empty() ? "" : "(" + std::to_string(args.size()) + ")"));
    }
    void OnUIClose() override { Events().push_back(tag + ":Close"); }
    void OnUIPause(bool cover) override {
        Events().push_back(tag + (cover ? ":Pause(cover)" : ":Pause(overlay)"));
    }
    void OnUIResume(bool fromCover) override {
        Events().push_back(tag + (fromCover ? ":Resume(cover)" : ":Resume(overlay)"));
        activeAtResume = GetObject()->ActiveInHierarchy();
    }

    bool activeAtResume = false;
};

// A recorder that also takes its arguments typed.
class ArgsRecorder : public Recorder {
public:
    ArgsRecorder() { SetShowArgsHandler(&ArgsRecorder::OnUIShowArgs); }

private:
    void OnUIShowArgs(int number, const std::string& text) {
        Events().push_back(tag + ":Args(" + std::to_string(number) + "," + text + ")");
    }
};

// The error lines logged while it lives.
class ErrorLines {
public:
    ErrorLines()
        : _id(Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view line) {
              if (level == Engine::LogLevel::Error) lines.emplace_back(line);
          })) {}
    ~ErrorLines() { Engine::Log::RemoveListener(_id); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> lines;

private:
    int _id;
};

// A stack on a canvas at order 5, made from a template in a temporary resources folder.
class FrameworkFixture : public ::testing::Test {
protected:
    Engine::Testing::TemplateFaults templateFaults;  // first in, last out: covers set-up and tear-down

    static constexpr int BASE_ORDER = 5;

    void SetUp() override {
        Engine::Log::SetQuiet(true);  // several tests expect error lines
        world.MakeCurrent();
        Events().clear();
        Engine::UiComponents::Register();
        LumoUI::RegisterFrameworkComponents();
        Engine::ComponentRegistry::Register<Recorder>("Recorder");
        Engine::ComponentRegistry::Register<ArgsRecorder>("ArgsRecorder");
        Engine::Templates::RegisterLoader();
        _savedResources = Engine::Paths::ResourcesPath();
        Engine::Paths::SetResourcesPath(resources.Path());
        Engine::Resources::ClearCache();
        for (const char* name : {"A", "B", "C", "D", "Block"}) WriteScreen(name);
        Write("UI/Root", R"({"name": "UIRoot", "components": [
            {"component": "Canvas", "sortingOrder": 5}, {"component": "UIMod"}]})");
    }
    void TearDown() override {
        world.Clear();
        Engine::Paths::SetResourcesPath(_savedResources);
        Engine::Resources::ClearCache();
        Engine::Log::SetQuiet(false);
    }

    void Write(const std::string& path, const std::string& json) {
        resources.Write(path + ".tpl.json", json);
    }
    void WriteScreen(const std::string& name, const std::string& component = "Recorder") {
        Write("UI/" + name, R"({"name": ")" + name + R"(", "components": [{"component": ")" + component +
                                R"(", "tag": ")" + name + R"("}]})");
    }

    // The module, made on first use so a test can write its own root first.
    LumoUI::UIMod<>& Mod() {
        if (!_mod) {
            Engine::Object* root = Engine::Templates::Instantiate("UI/Root", nullptr);
            _mod = root ? root->GetComponent<LumoUI::UIMod<>>() : nullptr;
        }
        EXPECT_NE(_mod, nullptr);
        return *_mod;
    }
    // A fresh world and module, for tables of cases.
    void ResetMod() {
        world.Clear();
        _mod = nullptr;
        Events().clear();
    }
    std::vector<std::string> TakeEvents() { return std::exchange(Events(), {}); }

    // The root object of the first item of the top group.
    Engine::Object* TopInstance() const { return _mod->TopGroup()->Items.at(0).Instance.Get(); }

    Engine::World world;
    TestSupport::TempDir resources;

private:
    std::string _savedResources;
    LumoUI::UIMod<>* _mod = nullptr;
};

}  // namespace FrameworkTest

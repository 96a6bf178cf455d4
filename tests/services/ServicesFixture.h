#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "engine/routine/Routines.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/support/TempDir.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"

// Fresh resource, streaming-asset and data folders, and a run of its own: an in-memory
// preference store and an empty world that steps one frame at a time.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        _resources = Engine::Paths::ResourcesPath();
        _streaming = Engine::Paths::StreamingAssetsPath();
        _data = Engine::Paths::PersistentDataPath();
        Engine::Paths::SetResourcesPath(resources.Path());
        Engine::Paths::SetStreamingAssetsPath(streaming.Path());
        Engine::Paths::SetPersistentDataPath(data.Path());
        Engine::Templates::RegisterLoader();
        Engine::Templates::InstallSceneLoader(World());
        Engine::Routines::Install(World());
        Engine::PlayerPrefs::Use(std::make_shared<Engine::MemoryPreferenceStore>());
        Engine::MainThread::Clear();
        World().MakeCurrent();
    }
    void TearDown() override {
        World().Clear();
        Engine::Routines::Clear();
        Engine::MainThread::Clear();
        Engine::Paths::SetResourcesPath(_resources);
        Engine::Paths::SetStreamingAssetsPath(_streaming);
        Engine::Paths::SetPersistentDataPath(_data);
        Engine::Log::SetQuiet(false);
    }

    Engine::World& World() { return _world; }
    void Frame() {
        Engine::Time::Advance(1.0f / 60);
        Engine::MainThread::Drain();
        World().Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    Engine::Context context;  // first made, last gone
    TestSupport::TempDir resources;
    TestSupport::TempDir streaming;
    TestSupport::TempDir data;

private:
    Engine::World _world;
    std::string _resources, _streaming, _data;
};

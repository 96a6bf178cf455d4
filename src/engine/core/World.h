#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;

// Owns the roots of the scene tree and runs a frame: Start and Update of every
// active component, then the frame systems (routines, tweens, animation, ...) by
// order, then deferred destruction and a requested scene load.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world new roots go to; the first world made is current until another is made current.
    static World* Current();
    void MakeCurrent();
    // Unique to this world for the life of the process; unlike its address, never reused.
    std::uint64_t Id() const { return _id; }

    size_t RootCount() const { return _roots.size(); }
    Object* GetRoot(size_t index) const { return _roots.at(index).get(); }

    void Update();

    using System = std::function<void()>;
    // Lower orders run first; returns an id for RemoveSystem.
    int AddSystem(int order, System system);
    void RemoveSystem(int id);

    // A root marked persistent survives LoadScene; a child is moved to the roots first.
    void DontDestroyOnLoad(Object* object);
    bool IsPersistent(const Object* root) const;

    // Replaces every non-persistent root at the end of the frame by the named scene.
    using SceneLoader = std::function<void(World&, const std::string& name)>;
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
    void LoadScene(std::string name);
    // Loads at once; for start-up and tests, never from inside a hook.
    void LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return _sceneName; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : _roots)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    Object* FindRoot(std::string_view name) const;

    // Destroys every object, persistent ones too, running their hooks.
    void Clear();
    int FrameIndex() const { return _frame; }

private:
    friend class Object;

    struct SystemEntry {
        int id;
        int order;
        System run;
    };

    void AdoptRoot(std::unique_ptr<Object> root, int index = -1);
    std::unique_ptr<Object> ReleaseRoot(Object* root);
    int RootIndex(const Object* root) const;
    void MoveRoot(Object* root, int index);
    void QueueDestroy(Object* object);
    void QueueDestroy(Component* component);
    void FlushDestroyed();
    void DestroyNow(Object* object);
    void UnloadScene();

    std::vector<std::unique_ptr<Object>> _roots;
    std::vector<Ref<Object>> _persistent;
    std::vector<Ref<Object>> _doomedObjects;
    std::vector<Ref<Component>> _doomedComponents;
    std::vector<SystemEntry> _systems;
    int _nextSystemId = 1;
    SceneLoader _sceneLoader;
    std::string _sceneName;
    std::string _pendingScene;
    bool _scenePending = false;
    int _frame = 0;
    std::uint64_t _id;
};

}  // namespace Engine

/*
 * Runs a frame over the tree of objects it owns and decides when they die. Update works in fixed
 * stages: it snapshots the active components, starts them, updates them, runs the systems, flushes
 * queued destruction and last performs a requested scene load. Ending an object is queued and done
 * late, so hooks can ask for it while lists are being walked. Those lists hold Refs that are
 * resolved again just before use.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
World* g_current = nullptr;

// An inactive node ends the descent, so nothing under it is collected. A parent's components come
// before its children's, which sets the order of Start and Update.
void CollectActive(Object* node, std::vector<Ref<Component>>& out) {
    if (!node->ActiveInHierarchy()) return;
    for (auto& c : node->Components())
        if (c->Enabled()) out.emplace_back(c.get());
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectActive(node->GetChild(i), out);
}
}  // namespace

World::World() {
    static std::uint64_t next = 1;
    _id = next++;
    if (!g_current) g_current = this;
}

World::~World() {
    // Clearing comes first, so destroy hooks still find this world through Current if it was the
    // current one. Afterwards none is current until a world is constructed or MakeCurrent is
    // called.
    Clear();
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

void World::Update() {
    ++_frame;
    // Filled before any hook runs, so components added by a Start or Update wait for the next
    // frame.
    std::vector<Ref<Component>> active;
    for (size_t i = 0; i < _roots.size(); ++i) CollectActive(_roots[i].get(), active);
    for (auto& ref : active)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled() && !c->_destroying) c->RunStart();
    for (auto& ref : active)
        if (Component* c = ref.Get(); c && c->_started && c->IsActiveAndEnabled() && !c->_destroying) c->Update();

    auto systems = _systems;  // a system may add or remove systems
    // The id check skips a system that an earlier one has just removed; a system added during this
    // loop first runs next frame.
    for (auto& entry : systems)
        if (std::any_of(_systems.begin(), _systems.end(), [&](auto& s) { return s.id == entry.id; })) entry.run();

    FlushDestroyed();
    if (_scenePending) {
        // Cleared before the load, so a request made while loading stays pending for the next
        // Update.
        _scenePending = false;
        LoadSceneNow(_pendingScene);
    }
}

int World::AddSystem(int order, System system) {
    int id = _nextSystemId++;
    // upper_bound puts an equal order behind the existing ones: adding 20 to 10, 20, 30 lands
    // between 20 and 30, so ties run in the order they were added.
    auto at = std::upper_bound(_systems.begin(), _systems.end(), order,
                               [](int o, const SystemEntry& e) { return o < e.order; });
    _systems.insert(at, SystemEntry{id, order, std::move(system)});
    return id;
}

void World::RemoveSystem(int id) {
    std::erase_if(_systems, [id](const SystemEntry& e) { return e.id == id; });
}

void World::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    if (object->Parent()) object->SetParent(nullptr, true);
    if (!IsPersistent(object)) _persistent.emplace_back(object);
}

bool World::IsPersistent(const Object* root) const {
    return std::any_of(_persistent.begin(), _persistent.end(), [root](auto& r) { return r.Get() == root; });
}

void World::LoadScene(std::string name) {
    _pendingScene = std::move(name);
    _scenePending = true;
}

void World::LoadSceneNow(const std::string& name) {
    UnloadScene();
    _sceneName = name;
    if (!_sceneLoader) {
        Log::Error("World: no scene loader to load '" + name + "'");
        return;
    }
    _sceneLoader(*this, name);
}

void World::UnloadScene() {
    std::erase_if(_persistent, [](auto& r) { return !r; });
    // Collected first because destroying a root takes it out of _roots, which would upset a loop
    // over that vector.
    std::vector<Ref<Object>> doomed;
    for (auto& root : _roots)
        if (!IsPersistent(root.get())) doomed.emplace_back(root.get());
    for (auto& ref : doomed)
        if (Object* o = ref.Get()) DestroyNow(o);
    FlushDestroyed();
}

Object* World::FindRoot(std::string_view name) const {
    for (auto& root : _roots)
        if (root->Name() == name) return root.get();
    return nullptr;
}

void World::Clear() {
    _persistent.clear();
    while (!_roots.empty()) DestroyNow(_roots.back().get());
    _doomedObjects.clear();
    _doomedComponents.clear();
}

void World::AdoptRoot(std::unique_ptr<Object> root, int index) {
    root->_parent = nullptr;
    root->_world = this;
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(std::move(root));
    else
        _roots.insert(_roots.begin() + index, std::move(root));
}

std::unique_ptr<Object> World::ReleaseRoot(Object* root) {
    int index = RootIndex(root);
    if (index < 0) return nullptr;
    auto owned = std::move(_roots[index]);
    _roots.erase(_roots.begin() + index);
    owned->_world = nullptr;
    return owned;
}

int World::RootIndex(const Object* root) const {
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i].get() == root) return static_cast<int>(i);
    return -1;
}

void World::MoveRoot(Object* root, int index) {
    int from = RootIndex(root);
    if (from < 0) return;
    // The index is the final position, since the root is taken out before it is put back: moving A
    // to 2 in A, B, C gives B, C, A. Out-of-range values go to the nearest end.
    int to = std::clamp(index, 0, static_cast<int>(_roots.size()) - 1);
    auto owned = std::move(_roots[from]);
    _roots.erase(_roots.begin() + from);
    _roots.insert(_roots.begin() + to, std::move(owned));
}

void World::QueueDestroy(Object* object) { _doomedObjects.emplace_back(object); }
void World::QueueDestroy(Component* component) { _doomedComponents.emplace_back(component); }

void World::DestroyNow(Object* object) {
    object->RunDestroyHooks();
    auto owned = object->Detach();  // released here, with its subtree
}

void World::FlushDestroyed() {
    // Hooks may destroy more; keep going until nothing is left.
    while (!_doomedObjects.empty() || !_doomedComponents.empty()) {
        // Moved out of the member so that hooks can queue more without disturbing this loop; the
        // next pass picks those up.
        auto components = std::move(_doomedComponents);
        _doomedComponents.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            // Has to come before the erase below, which drops the owning pointer and with it the
            // component.
            c->RunDestroy();
            auto& list = c->_object->_components;
            std::erase_if(list, [c](auto& owned) { return owned.get() == c; });
        }
        auto objects = std::move(_doomedObjects);
        _doomedObjects.clear();
        for (auto& ref : objects)
            if (Object* o = ref.Get()) DestroyNow(o);
    }
}

}  // namespace Engine

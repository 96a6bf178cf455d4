#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"
#include "ui/framework/UIStack.h"

namespace LumoUI {

template <class T = void>
class UIMod;

// A stack that addresses templates by resource path ("UI/HallBoard"), through
// the language-aware loader (a language's own copy of a template wins, and a
// downloaded replacement wins over the build's once the game installs that loader).
template <>
class UIMod<void> : public UIStack {
public:
    using UIStack::Cover;
    using UIStack::Overlay;
    using UIStack::Spawn;

    // Off the stack: no stack hooks, only the pool's.
    virtual Engine::Object* Spawn(const std::string& path);
    virtual std::shared_ptr<UIGroup> Cover(const std::vector<std::string>& paths, bool destroyBefore = false,
                                           const UIArgs& args = {});
    virtual std::shared_ptr<UIGroup> Overlay(const std::vector<std::string>& paths, const UIArgs& args = {});
    // So that Cover({"UI/AlphaBGBlock", "UI/SettingDialog"}) picks the paths, not an iterator pair.
    std::shared_ptr<UIGroup> Cover(std::initializer_list<std::string> paths, bool destroyBefore = false,
                                   const UIArgs& args = {}) {
        return Cover(std::vector<std::string>(paths), destroyBefore, args);
    }
    std::shared_ptr<UIGroup> Overlay(std::initializer_list<std::string> paths, const UIArgs& args = {}) {
        return Overlay(std::vector<std::string>(paths), args);
    }

    // Null, with a log line, when there is no such template.
    static UITemplate GetTemplate(const std::string& path);
};

// A module of which the game has one: ModMenu, ModTip, DiamondPool. Ins() is the
// live one, set when it wakes and cleared when it goes.
template <class T>
class UIMod : public UIMod<void> {
public:
    static T* Ins() { return Instance().Get(); }

protected:
    // Subclasses overriding these call them first.
    void Awake() override {
        UIMod<void>::Awake();
        Instance() = static_cast<T*>(this);
    }
    void OnDestroy() override {
        UIMod<void>::OnDestroy();
        if (Instance().Get() == static_cast<T*>(this)) Instance().Reset();
    }

private:
    static Engine::Ref<T>& Instance() { return Engine::RunValue<UIMod<T>, Engine::Ref<T>>::Get(); }
};

}  // namespace LumoUI

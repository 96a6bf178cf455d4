#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CallbackList.h"

namespace UI {

// One star of a rating: its lit and its unlit art.
class Star : public Engine::Component {
public:
    Engine::Ref<Engine::Object> active;
    Engine::Ref<Engine::Object> unactive;

    void SetLit(bool lit);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override { SetLit(false); }
};

// A row of stars: tapping star i gives the rating i + 1, lighting it and those before it.
class StarGroup : public Engine::Component {
public:
    std::vector<Engine::Ref<Star>> stars;
    Engine::CallbackList<std::int32_t, std::int32_t> valueChange;  // (old value, new value)

    std::int32_t Value() const { return _value; }
    void SetValue(std::int32_t value);
    void OnStarClick(int index);
    void RefreshUI();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;

private:
    std::int32_t _value = 0;
};

}  // namespace UI

#pragma once

#include <cstddef>

#include "engine/core/Ref.h"
#include "engine/templates/TemplateRef.h"
#include "ui/framework/UIBehaviour.h"

namespace UI {

// The desktop's leaderboard screen: the best levels reached on this machine.
class LeaderboardPanel : public LumoUI::UIBehaviour {
public:
    static constexpr size_t MAX_ROWS = 8;

    Engine::Ref<Engine::Object> list;   // rows go under it
    Engine::TemplateRef rowTemplate;    // children "Rank", "Score", "Date" with texts
    Engine::Ref<Engine::Object> empty;  // shown when nothing was submitted yet

    void OnUIShow(const LumoUI::UIArgs& args) override;
    size_t RowCount() const { return _rows; }

    void Bind(Engine::Fields& f) override;

private:
    size_t _rows = 0;
};

}  // namespace UI

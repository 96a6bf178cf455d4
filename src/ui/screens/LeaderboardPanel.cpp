#include "ui/screens/LeaderboardPanel.h"

#include <string>

#include "engine/templates/Fields.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"
#include "services/GameServices.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

namespace {

void SetText(Engine::Object* row, const char* path, const std::string& text) {
    Engine::Object* node = row->Find(path);
    if (auto* label = node ? node->GetComponent<Engine::Text>() : nullptr) label->text = text;
}

}  // namespace

void LeaderboardPanel::Bind(Engine::Fields& f) {
    f("list", list);
    f("rowTemplate", rowTemplate);
    f("empty", empty);
}

void LeaderboardPanel::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    Engine::Object* parent = list.Get();
    if (!parent) return;
    for (size_t i = parent->ChildCount(); i-- > 0;) Engine::Object::Destroy(parent->GetChild(i));
    _rows = 0;

    auto& scoresOf = Game::GameServices::Ins().LeaderboardScores;
    auto scores = scoresOf ? scoresOf(Game::GameController::LEADERBOARD)
                           : std::vector<Game::GameServices::LeaderboardScore>{};
    std::string level = LumoPlugin::Localization::LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Level);
    for (const auto& score : scores) {
        if (_rows == MAX_ROWS) break;
        Engine::Object* row = rowTemplate.Instantiate(parent);
        if (!row) break;
        ++_rows;
        SetText(row, "Rank/Text", std::to_string(_rows));
        SetText(row, "Score", level + " " + std::to_string(score.value));
        SetText(row, "Date", TimeUtil::DateText(Engine::Clock::ToLocal(score.time)));
    }
    if (Engine::Object* none = empty.Get()) none->SetActive(_rows == 0);
}

}  // namespace UI

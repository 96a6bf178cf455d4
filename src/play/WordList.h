#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RunValue.h"
#include "engine/core/Vector2.h"
#include "engine/templates/TemplateRef.h"

namespace Game {

class WordItem;

// The board's words under the grid; its items are its own children.
class WordList : public Engine::Component {
public:
    static WordList* Ins() { return Instance(); }

    Engine::TemplateRef wordItemTemplate{"UI/WordItem"};

    // One item per word of the board in play, in list order, upper case as listed.
    void SetUp();
    // Strikes every item whose normalised text is the normalised word.
    void ElideWord(const std::string& word);
    std::vector<WordItem*> Items() const;

    // Upper case as the list and headlines show words; spaces and hyphens stay.
    static std::string ToUpperWord(std::string_view word);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    // A resized window gives the list another width: the columns follow.
    void Update() override;

private:
    void FitLayout(int count);

    int _count = 0;
    Engine::Vector2 _fittedSize;
    static WordList*& Instance() { return Engine::RunValue<WordList, WordList*>::Get(); }
};

}  // namespace Game

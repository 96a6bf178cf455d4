#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
struct Sprite;
class Text;
}  // namespace Engine

namespace UI {

// One page of the tutorial: its picture and its line.
class TutorialPage : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image1;
    Engine::Ref<Engine::Text> text1;
    std::vector<std::shared_ptr<Engine::Sprite>> textures;  // one a page
    std::vector<std::string> texts{"Find_the_given_words", "Find_all_of_the_words"};  // text keys, one a page

    // Shows page `page` on this cell (holder: the cell's object).
    void UpdateCell(Engine::Object* holder, int page);

    void Bind(Engine::Fields& f) override;
};

}  // namespace UI

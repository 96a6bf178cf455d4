#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Theme.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace UI {

// One tile of the theme list: the picture, the name, and either the lock with the
// price or the go arrow (with the new mark on a theme never played). A theme just
// unlocked shows its picture fading in, once.
class ThemeItem : public Engine::Component {
public:
    static constexpr float FADE_SECONDS = 1.5f;

    Engine::Ref<Engine::Text> themeNameText;
    Engine::Color lockedColor{0.62f, 0.6f, 0.58f, 1};
    Engine::Ref<Engine::Image> themeImage;
    Engine::Ref<Engine::Image> lockImg;
    Engine::Ref<Engine::Image> unlockImg;
    Engine::Ref<Engine::Image> themeIconBg;
    Engine::Ref<Engine::Object> newIcon;
    Engine::Ref<Engine::Object> mask;
    Engine::Ref<Engine::Object> arrow;
    Engine::Ref<Engine::Object> price;  // the locked tile's price tag
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::Button> button;

    // Binds the tile to a theme, as the grid asks for each tile it shows.
    void UpdateCell(const std::shared_ptr<Game::Theme>& theme);
    void OnClick();
    // The reveal of a theme just unlocked; consumes its entry in CutUnLockedThemes.
    void FadeColor();

    const std::string& ThemeName() const { return _themeName; }
    // The largest size the name box fits a name at, wrapped onto two lines before it shrinks;
    // and the size this tile's name may take at most, so that a row of tiles shares one size.
    int NameFitSize(const std::string& name);
    void SetNameMaxSize(int size);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;

private:
    std::string _themeName;
    std::shared_ptr<Game::Theme> _cutTheme;
    int _nameMaxSize = 0;  // the template's
};

}  // namespace UI

#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class CanvasGroup;
class Font;
class Text;
}  // namespace Engine

namespace UI {

// The two-second message over everything. One instance, made on first use on
// ModTip and kept for later tips.
class CommonTip : public Engine::Component {
public:
    static constexpr const char* TEMPLATE = "UI/CommonTip";

    static CommonTip* Ins() { return Instance(); }
    // Fades in, holds, fades out; a new text restarts the sequence.
    static void Show(const std::string& text);

    Engine::Ref<Engine::Text> Content;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Play(const std::string& text);
    void PickFace(const std::string& text);

    static CommonTip*& Instance() { return Engine::RunValue<CommonTip, CommonTip*>::Get(); }
    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Sequence se;
    std::shared_ptr<Engine::Font> _templateFont;
};

}  // namespace UI

#include "ui/widgets/CommonTip.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "json/Utf8.h"
#include "infra/localization/LocalizedFont.h"
#include "ui/widgets/ModTip.h"

namespace UI {

void CommonTip::Bind(Engine::Fields& f) { f("Content", Content); }

void CommonTip::Awake() {
    Instance() = this;
    _group = GetComponent<Engine::CanvasGroup>();
    if (!_group) _group = GetObject()->AddComponent<Engine::CanvasGroup>();
    // A tip never takes a tap from the screen below it.
    _group->blocksRaycasts = false;
    _group->interactable = false;
}

void CommonTip::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
}

void CommonTip::Show(const std::string& text) {
    if (!Instance()) {
        ModTip* module = ModTip::Ins();
        if (!module) {
            Engine::Log::Warning("CommonTip: no tip module; " + text);
            return;
        }
        module->Spawn(TEMPLATE);
        if (!Instance()) {
            Engine::Log::Warning("CommonTip: " + std::string(TEMPLATE) + " has no CommonTip; " + text);
            return;
        }
    }
    Instance()->Play(text);
}

// A tip in a script the language's face cannot draw (the developer console's own
// messages) takes a CJK face for as long as it shows, in place of empty boxes.
void CommonTip::PickFace(const std::string& text) {
    Engine::Text* label = Content.Get();
    if (!label || !label->font) return;
    if (!_templateFont) _templateFont = label->font;
    label->font = _templateFont;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = LumoPlugin::Data::Json::Utf8::Decode(text, i);
        if (cp > 0x7F && !_templateFont->HasGlyph(cp)) {
            using LumoPlugin::Localization::LocalizedFont;
            label->SetFont(LocalizedFont::FacePath(LumoPlugin::Localization::LanguageEnum::zh,
                                                   LocalizedFont::IsBoldFace(_templateFont->Name())));
            return;
        }
    }
}

void CommonTip::Play(const std::string& text) {
    GetObject()->SetActive(true);
    PickFace(text);
    if (Content) Content->text = text;
    Engine::Ref<Engine::CanvasGroup> group = _group;
    group->alpha = 0;
    se.Kill();
    auto fade = [group](float to, float seconds) {
        return Engine::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                                  [group](float a) {
                                      if (group) group->alpha = a;
                                  },
                                  to, seconds, group.Get());
    };
    Engine::Ref<Engine::Object> self = GetObject();
    se = Engine::Tweens::NewSequence();
    se.SetUpdate(true);  // tips read the same while the game is paused
    se.Append(fade(1, 0.2f)).AppendInterval(1.2f).Append(fade(0, 0.6f)).AppendCallback([self] {
        if (self) self->SetActive(false);
    });
}

}  // namespace UI

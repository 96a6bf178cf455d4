#include "ui/widgets/AutoAudioBtn.h"

#include "engine/audio/AudioClip.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "ui/widgets/AudioManager.h"

namespace UI {

void AutoAudioBtn::Bind(Engine::Fields& f) { f.Path<Engine::AudioClip>("AudioClipPath", AudioClipPath); }

void AutoAudioBtn::Awake() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) return;
    button->onClick.AddListener([this] { AudioManager::PlaySfx(AudioClipPath); });
}

}  // namespace UI

#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/assets/AssetLoaders.h"
#include "json/Json.h"

namespace Engine {

using namespace LumoPlugin::Data::Json;

namespace {
std::vector<float> ReadValue(const JToken& token) {
    if (token.IsNumber()) return {token.AsFloat()};
    if (token.IsBool()) return {token.AsBool() ? 1.0f : 0.0f};
    std::vector<float> value;
    if (token.IsArray())
        for (int i = 0; i < token.Count(); ++i) value.push_back(token[i]->OptFloat(0));
    return value;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text) {
    auto root = JObject::Parse(text);
    if (!root) throw JsonException("an animation clip must be a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = (*root)["name"]->OptString();
    clip->loop = (*root)["loop"]->OptBool(false);
    float lastKey = 0;
    if (auto tracks = (*root)["tracks"]->GetArray()) {
        for (int i = 0; i < tracks->Count(); ++i) {
            auto t = (*tracks)[i]->GetObject();
            if (!t) continue;
            Track track{(*t)["path"]->OptString(), (*t)["property"]->OptString(), {}};
            if (auto keys = (*t)["keys"]->GetArray()) {
                for (int k = 0; k < keys->Count(); ++k) {
                    auto key = (*keys)[k];
                    if (!key->IsArray() || key->Count() != 2) continue;
                    track.keys.push_back({(*key)[0]->OptFloat(0), ReadValue(*(*key)[1])});
                }
            }
            std::stable_sort(track.keys.begin(), track.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
            if (!track.keys.empty()) lastKey = std::max(lastKey, track.keys.back().time);
            clip->tracks.push_back(std::move(track));
        }
    }
    clip->length = (*root)["length"]->OptFloat(lastKey);
    return clip;
}

void AnimationClip::RegisterLoader() {
    AssetLoaders::Register<AnimationClip>({".anim.json"}, [](const AssetData& data) {
        auto clip = Parse(data.Text());
        if (clip->name.empty()) {
            auto slash = data.path.find_last_of('/');
            clip->name = slash == std::string::npos ? data.path : data.path.substr(slash + 1);
        }
        return clip;
    });
}

}  // namespace Engine

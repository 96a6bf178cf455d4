#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Texture.h"
#include "json/Json.h"

namespace Engine {

namespace Json = LumoPlugin::Data::Json;

namespace {

[[noreturn]] void Fail(const std::string& atlas, const std::string& what) {
    throw std::runtime_error("sprite atlas " + atlas + ": " + what);
}

// Exactly `count` finite numbers, or nothing.
std::vector<float> Numbers(const std::shared_ptr<Json::JToken>& token, int count) {
    std::vector<float> values;
    if (!token || !token->IsArray() || token->Count() != count) return values;
    for (int i = 0; i < count; ++i) {
        auto item = token->GetAt(i);
        double v = item && item->IsNumber() ? item->OptDouble(NAN) : NAN;
        if (!std::isfinite(v)) return {};
        values.push_back(static_cast<float>(v));
    }
    return values;
}

}  // namespace

bool SpriteAtlas::InUse() const {
    // The atlas holds its texture once and each sprite holds it once more.
    if (_texture.use_count() > static_cast<long>(_sprites.size()) + 1) return true;
    return std::any_of(_sprites.begin(), _sprites.end(), [](const auto& entry) { return entry.second.use_count() > 1; });
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) Fail(name, "no texture");
    std::shared_ptr<Json::JToken> root;
    try {
        root = Json::JToken::Parse(json);
    } catch (const std::exception& e) {
        Fail(name, std::string("bad JSON: ") + e.what());
    }
    if (!root || !root->IsObject()) Fail(name, "not a JSON object");
    auto sprites = root->GetItem("sprites");
    if (!sprites || !sprites->IsArray()) Fail(name, "no \"sprites\" array");

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_name = std::move(name);
    atlas->_texture = texture;
    auto tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    for (int i = 0; i < sprites->Count(); ++i) {
        auto entry = sprites->GetAt(i);
        std::string where = "sprite " + std::to_string(i);
        if (!entry || !entry->IsObject()) Fail(atlas->_name, where + " is not an object");
        auto spriteName = entry->GetItem("name")->GetString();
        if (!spriteName || spriteName->empty()) Fail(atlas->_name, where + " has no name");
        where = "sprite \"" + *spriteName + "\"";
        auto rect = Numbers(entry->GetItem("rect"), 4);
        if (rect.empty()) Fail(atlas->_name, where + ": \"rect\" must be [x,y,w,h]");
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > tw || rect[1] + rect[3] > th)
            Fail(atlas->_name, where + " lies outside the " + std::to_string(texture->Width()) + "x" +
                                   std::to_string(texture->Height()) + " texture");
        auto sprite = std::make_shared<Sprite>();
        sprite->name = *spriteName;
        sprite->texture = texture;
        sprite->rect = {rect[0], rect[1], rect[2], rect[3]};
        auto borderToken = entry->GetItem("border");
        if (borderToken && borderToken->IsValid()) {
            auto border = Numbers(borderToken, 4);
            if (border.empty()) Fail(atlas->_name, where + ": \"border\" must be [l,b,r,t]");
            for (float b : border)
                if (b < 0) Fail(atlas->_name, where + ": negative border");
            if (border[0] + border[2] > rect[2] || border[1] + border[3] > rect[3])
                Fail(atlas->_name, where + ": border wider than the sprite");
            sprite->border = {border[0], border[1], border[2], border[3]};
        }
        if (!atlas->_sprites.emplace(*spriteName, std::move(sprite)).second)
            Fail(atlas->_name, "duplicate " + where);
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> names;
    for (auto& [name, sprite] : _sprites) names.push_back(name);
    return names;
}

}  // namespace Engine

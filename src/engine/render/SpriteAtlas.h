#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace Engine {

class Texture;

// A texture cut into named sprites. On disk, atlas "Theme" is "Theme.atlas.json"
// beside "Theme.png":
//   {"sprites":[{"name":"FOOTBALL","rect":[x,y,w,h],"border":[l,b,r,t]}]}
// in pixels from the top-left corner; "border" may be left out.
class SpriteAtlas {
public:
    // Throws std::runtime_error naming `name` on malformed JSON, a sprite outside the texture, or a duplicate name.
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, std::shared_ptr<Texture> texture, std::string name);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    std::vector<std::string> SpriteNames() const;
    size_t Count() const { return _sprites.size(); }
    // Whether anything outside the atlas holds its texture or one of its sprites.
    bool InUse() const;

private:
    std::string _name;
    std::shared_ptr<Texture> _texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
};

}  // namespace Engine

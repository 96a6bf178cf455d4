#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "infra/localization/ResourceLoader.h"

// Text assets and streaming files held in memory; remembers every path asked for.
class FakeResourceLoader : public LumoPlugin::Localization::ResourceLoader {
public:
    void AddText(const std::string& path, const std::string& text) {
        auto asset = std::make_shared<Engine::TextAsset>();
        asset->text = text;
        _assets[path] = asset;
    }
    void AddStreaming(const std::string& path, const std::string& text) { _streaming[path] = text; }

    std::shared_ptr<void> Load(std::type_index type, const std::string& path) override {
        requested.push_back(path);
        if (type != typeid(Engine::TextAsset)) return nullptr;
        auto it = _assets.find(path);
        return it != _assets.end() ? it->second : nullptr;
    }
    void LoadAsync(std::type_index type, const std::string& path, LoadDone onDone) override {
        onDone(Load(type, path));
    }
    LumoPlugin::Localization::StreamingAsset LoadStreamingAsset(const std::string& path) override {
        requested.push_back(path);
        LumoPlugin::Localization::StreamingAsset asset;
        auto it = _streaming.find(path);
        if (it == _streaming.end()) {
            asset.error = "404";
        } else {
            asset.text = it->second;
            asset.bytes.assign(asset.text.begin(), asset.text.end());
        }
        return asset;
    }
    void LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) override {
        onDone(LoadStreamingAsset(path));
    }
    std::optional<std::string> ReqFile(const std::string&) override { return std::nullopt; }

    std::vector<std::string> requested;

private:
    std::map<std::string, std::shared_ptr<Engine::TextAsset>> _assets;
    std::map<std::string, std::string> _streaming;
};

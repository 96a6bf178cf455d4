/*
 * Loads and checks one key asset on the first Get() and remembers the outcome, good or bad.
 */
#include "infra/security/DefaultKey.h"

#include "engine/core/Log.h"
#include "infra/security/CryptoError.h"

namespace LumoPlugin::Security {

const KeyAsset& DefaultKey::Get() {
    if (!_tried) {
        // Set before loading, so a failed load is neither retried nor logged again.
        _tried = true;
        try {
            _asset = KeyAsset::Load(_name);
            std::string problem = _check(_asset);
            if (!problem.empty()) _error = "[Security] " + KeyAsset::PathOf(_name) + ": " + problem;
        } catch (const CryptoError& e) {
            _error = e.what();
        }
        if (!_error.empty()) Engine::Log::Error(_error);
    }
    if (!_error.empty()) throw CryptoError(_error);
    return _asset;
}

}  // namespace LumoPlugin::Security

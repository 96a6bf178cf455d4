#pragma once

#include "infra/security/CryptoError.h"

namespace LumoPlugin::Security {

// The input to a decryption is unreadable (not Base64, not whole blocks, bad
// padding). Stored data can be damaged, so readers turn this into their default.
class CipherTextError : public CryptoError {
public:
    using CryptoError::CryptoError;
};

}  // namespace LumoPlugin::Security

#pragma once

#include <stdexcept>

namespace LumoPlugin::Security {

// The cipher could not run at all: bad key material, a missing key asset or a
// provider that is not available. Every use fails the same way until it is fixed.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace LumoPlugin::Security

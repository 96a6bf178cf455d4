#pragma once

#include <stdexcept>
#include <string>

namespace LumoPlugin::Data::Json {

// Base of every JSON error; the reader raises it directly.
class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// A strict accessor, Count or an indexer on the wrong kind of token, or Create of a value it cannot hold.
class JInvalidTypeException : public JsonException {
public:
    explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
};

class JIndexOutOfRangeException : public JsonException {
public:
    explicit JIndexOutOfRangeException(const std::string& message) : JsonException(message) {}
};

}  // namespace LumoPlugin::Data::Json

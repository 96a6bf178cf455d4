#pragma once

// What the reader's token stream makes of a text, for checking JToken::Parse against it.
#include <memory>
#include <string>
#include <string_view>

#include "json/Json.h"

namespace JsonCheck {

using namespace LumoPlugin::Data::Json;

// Class of the token and its compact form, e.g. "JFloat 1.5".
inline std::string Typed(const std::shared_ptr<JToken>& token) {
    const char* kind = dynamic_cast<JInt*>(token.get())      ? "JInt"
                       : dynamic_cast<JLong*>(token.get())   ? "JLong"
                       : dynamic_cast<JFloat*>(token.get())  ? "JFloat"
                       : dynamic_cast<JDouble*>(token.get()) ? "JDouble"
                                                             : "other";
    JsonWriter writer;
    token->Write(writer);
    return std::string(kind) + " " + writer.Text();
}

// The tree the reader's token stream gives, built through the public setters: what
// JToken::Parse must give too, though it reads the text its own way.
inline std::shared_ptr<JToken> ReadTree(JsonReader& reader) {
    switch (reader.Token()) {
        case JsonToken::ObjectStart: {
            auto object = std::make_shared<JObject>();
            while (reader.Read() && reader.Token() == JsonToken::PropertyName) {
                const std::string name = reader.Text();
                reader.Read();
                object->SetItem(name, ReadTree(reader));
            }
            return object;
        }
        case JsonToken::ArrayStart: {
            auto array = std::make_shared<JArray>();
            while (reader.Read() && reader.Token() != JsonToken::ArrayEnd) array->Add(ReadTree(reader));
            return array;
        }
        case JsonToken::Int:
            return std::make_shared<JInt>(reader.IntValue());
        case JsonToken::Long:
            return std::make_shared<JLong>(reader.LongValue());
        case JsonToken::Float:
            return std::make_shared<JFloat>(reader.FloatValue());
        case JsonToken::Double:
            return std::make_shared<JDouble>(reader.DoubleValue());
        case JsonToken::String:
            return std::make_shared<JString>(reader.Text());
        case JsonToken::Boolean:
            return std::make_shared<JBool>(reader.BoolValue());
        case JsonToken::Null:
            return std::make_shared<JNull>();
        default:
            return nullptr;
    }
}

// Every token with its class, its name and its value's text.
inline std::string Dump(const std::shared_ptr<JToken>& token) {
    if (!token) return "(no value)";
    if (token->IsCollection()) {
        std::string out = token->IsObject() ? "{" : "[";
        for (const auto& member : static_cast<JCollection&>(*token))
            out += member->Name + "=" + Dump(member) + " ";
        return out + (token->IsObject() ? "}" : "]");
    }
    return Typed(token);
}

// The tree of text as JToken::Parse gives it, or as built from the reader's stream; or the error.
inline std::string ParsedBy(std::string_view text, bool reader) {
    try {
        if (!reader) return Dump(JToken::Parse(text));
        JsonReader stream(text);
        return stream.Read() ? Dump(ReadTree(stream)) : Dump(nullptr);
    } catch (const JsonException& e) {
        return std::string("raises ") + e.what();
    }
}

}  // namespace JsonCheck

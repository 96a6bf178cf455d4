#include "services/update/CheckAnswer.h"

#include <exception>

#include "json/JObject.h"

namespace LumoPlugin::Update {

using Data::Json::JObject;

CheckAnswer CheckAnswer::Read(std::int32_t versionCode, std::string_view body) {
    CheckAnswer answer;
    std::shared_ptr<JObject> root;
    try {
        root = JObject::Parse(body);
    } catch (const std::exception& e) {
        answer.error = std::string("not JSON: ") + e.what();
        return answer;
    }
    if (!root) {
        answer.error = "not a JSON object";
        return answer;
    }
    if (auto serverError = (*root)["E"]->GetString()) {
        answer.kind = Kind::Error;
        answer.error = *serverError;
        return answer;
    }
    auto p = (*root)["P"]->OptObject();
    answer.type = (*p)["Type"]->OptInt(0);
    switch (static_cast<UpdateType>(answer.type)) {
        case UpdateType::Patch:
            answer.kind = Kind::Patch;
            answer.patches = PatchIndex(versionCode, *p);
            break;
        case UpdateType::MainPak:
            answer.kind = Kind::MainPak;
            answer.mainPak = MainPakIndex(versionCode, *p);
            break;
        case UpdateType::NoUpdate:
            answer.kind = Kind::NoUpdate;
            answer.patches = PatchIndex(versionCode, *p);
            break;
        default:
            answer.kind = Kind::UnknownType;
            break;
    }
    return answer;
}

}  // namespace LumoPlugin::Update

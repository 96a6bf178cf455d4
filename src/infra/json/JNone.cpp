#include "infra/json/JNone.h"

#include "infra/json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

void JNone::Write(JsonWriter& writer) const { writer.WriteNull(); }

}  // namespace LumoPlugin::Data::Json

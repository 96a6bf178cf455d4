#include "json/JNone.h"

#include "json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

void JNone::Write(JsonWriter& writer) const { writer.WriteNull(); }

}  // namespace LumoPlugin::Data::Json

#include "json/JNull.h"

#include "json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

void JNull::Write(JsonWriter& writer) const { writer.WriteNull(); }

}  // namespace LumoPlugin::Data::Json

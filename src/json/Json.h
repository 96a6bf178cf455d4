#pragma once

// Everything of the JSON token model in one include.
#include "json/IToJson.h"
#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JCollection.h"
#include "json/JNumber.h"
#include "json/JNone.h"
#include "json/JNull.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JToken.h"
#include "json/JType.h"
#include "json/JValue.h"
#include "json/JsonException.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"

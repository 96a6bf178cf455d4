#include "json/JCollection.h"

namespace LumoPlugin::Data::Json {

std::shared_ptr<JCollection> JCollection::AsCollection() const { return std::static_pointer_cast<JCollection>(Self()); }

}  // namespace LumoPlugin::Data::Json

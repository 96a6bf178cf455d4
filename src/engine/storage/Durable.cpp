#include "engine/storage/Durable.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine {

void Durable::Written() {
#ifdef __EMSCRIPTEN__
    // The page's script copies the data folder out; several writes in one frame make one copy.
    EM_ASM({ if (Module.wgPersist) Module.wgPersist(); });
#endif
}

}  // namespace Engine

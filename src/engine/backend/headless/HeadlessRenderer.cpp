/*
 * Keeps only the triangle count (three indices each) and command count of the latest draw list.
 */
#include "engine/backend/headless/HeadlessRenderer.h"

#include "engine/render/DrawList.h"

namespace Engine {

void HeadlessRenderer::Draw(const DrawList& list) {
    _lastTriangles = list.Indices().size() / 3;
    _lastCommands = list.Commands().size();
}

}  // namespace Engine

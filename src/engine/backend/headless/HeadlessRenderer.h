#pragma once

#include <cstddef>

#include "engine/backend/Renderer.h"

namespace Engine {

// Draws nothing; counts what it was given so tests can see a frame was built.
class HeadlessRenderer : public Renderer {
public:
    explicit HeadlessRenderer(Vector2 screenSize = {1080, 1920}) : _size(screenSize) {}

    Vector2 ScreenSize() const override { return _size; }
    void SetScreenSize(Vector2 size) { _size = size; }
    void Clear(Color) override {}
    void Draw(const DrawList& list) override;
    void Present() override { ++_frames; }

    int FramesPresented() const { return _frames; }
    size_t LastTriangleCount() const { return _lastTriangles; }
    size_t LastCommandCount() const { return _lastCommands; }

private:
    Vector2 _size;
    int _frames = 0;
    size_t _lastTriangles = 0;
    size_t _lastCommands = 0;
};

}  // namespace Engine

/*
 * Opens a desktop window and sends each frame either to SDL's accelerated renderer or to an
 * off-screen surface that is then copied into the window's own pixels. The constructor settles the
 * path once, and a failed GPU start falls back to software. After that a non-null _renderer means
 * the GPU path, and the sizing and frame methods branch on it. A frame is Clear, Draw, then
 * Present, which also lowers the damaged flag.
 */
#include "engine/backend/sdl/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/backend/sdl/SdlGeometryRenderer.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    // A string_view must not be built from a null pointer, so an unset variable reads as empty
    // text.
    return value ? value : "";
}

// Whether the machine has a GPU that OpenGL could use; without one Mesa rasterises in software.
bool HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists("/dev/nvidia0", error)) return true;
    // With an error code, a /dev/dri that cannot be opened gives an empty range instead of an
    // exception, and the answer falls through to false.
    for (const auto& entry : fs::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

WindowDrawing WindowRenderer::Choose(WindowDrawing asked, std::string& why) {
    if (asked != WindowDrawing::Auto) {
        why = "as asked";
        return asked;
    }
    std::string_view forced = Env("WORDGROVE_RENDERER");
    // Any other value is ignored and the checks below decide.
    if (forced == "gpu" || forced == "software") {
        why = "WORDGROVE_RENDERER=" + std::string(forced);
        return forced == "gpu" ? WindowDrawing::Gpu : WindowDrawing::Software;
    }
    std::string_view softGl = Env("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty, "0" and "false" count as off; anything else, such as "1", counts as on.
    if (!softGl.empty() && softGl != "0" && softGl != "false") {
        why = "OpenGL is software (LIBGL_ALWAYS_SOFTWARE)";
        return WindowDrawing::Software;
    }
    if (!HasGpuDevice()) {
        why = "no GPU device";
        return WindowDrawing::Software;
    }
    why = "a GPU device";
    return WindowDrawing::Gpu;
}

WindowRenderer::WindowRenderer(const std::string& title, int width, int height, bool vsync, WindowDrawing drawing) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        // Copied before the shutdown call, which could replace SDL's message. The destructor does
        // not run when a constructor throws, so each failure here undoes its own steps.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + error);
    }
    std::string why;
    WindowDrawing chosen = Choose(drawing, why);
    if (chosen == WindowDrawing::Gpu && OpenGpu(vsync)) return;
    // OpenGpu returns straight after SDL_CreateRenderer fails, so SDL still holds that error.
    if (chosen == WindowDrawing::Gpu) why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
    // Otherwise SDL backs the window's pixels with an OpenGL texture: the very thing avoided here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    try {
        // Built now rather than at the first frame, so that a failure reaches the caller as an
        // exception from the constructor.
        SoftwareTarget();
    } catch (const std::exception& e) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("cannot draw in the window: ") + e.what());
    }
    // Which path draws is the first thing to know when a window looks wrong or runs slow.
    Log::Info("Renderer: software, " + why);
}

bool WindowRenderer::OpenGpu(bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    _renderer = SDL_CreateRenderer(_window, -1, flags);
    if (!_renderer) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        // Taken from what the renderer reports, since a request for vsync may not be granted.
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("Renderer: ") + info.name + (_vsync ? ", vsync" : ", no vsync"));
    }
    _geometry = std::make_unique<SdlGeometryRenderer>(_renderer);
    return true;
}

WindowRenderer::~WindowRenderer() {
    // Reset by hand because members are otherwise destroyed after this body, when the renderer and
    // SDL video are already gone.
    _software.reset();
    _geometry.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

OffscreenRenderer& WindowRenderer::SoftwareTarget() {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    // A window reporting zero size still gets a surface of at least 1 x 1.
    w = std::max(w, 1);
    h = std::max(h, 1);
    // A resize starts over on a surface of the new size; its uploads go with the old one.
    if (!_software || _software->ScreenSize() != Vector2{static_cast<float>(w), static_cast<float>(h)})
        _software = std::make_unique<OffscreenRenderer>(w, h);
    // The reference holds until a call that finds a new window size, which replaces the object.
    return *_software;
}

Vector2 WindowRenderer::ScreenSize() const {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    else SDL_GetWindowSizeInPixels(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowRenderer::Resize(int width, int height) {
    float scale = PixelScale();
    // SDL takes window coordinates: 1080 output pixels at scale 2 ask for a width of 540.
    SDL_SetWindowSize(_window, static_cast<int>(static_cast<float>(width) / scale),
                      static_cast<int>(static_cast<float>(height) / scale));
}

float WindowRenderer::PixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    Vector2 pixels = ScreenSize();
    // Only the widths are compared; a zero window width gives 1 instead of a division by zero.
    return ww > 0 ? pixels.x / static_cast<float>(ww) : 1.0f;
}

void WindowRenderer::Clear(Color color) {
    if (_renderer) _geometry->Clear(color);
    else SoftwareTarget().Clear(color);
}

void WindowRenderer::Draw(const DrawList& list) {
    if (_renderer) _geometry->Draw(list, ScreenSize().y);
    else SoftwareTarget().Draw(list);
}

void WindowRenderer::Present() {
    _damaged = false;
    if (_renderer) {
        SDL_RenderPresent(_renderer);
        _geometry->Sweep();
        return;
    }
    OffscreenRenderer& target = SoftwareTarget();
    target.Present();
    // Asked for every frame, because SDL invalidates the window surface when the window is
    // resized.
    SDL_Surface* window = SDL_GetWindowSurface(_window);
    if (!window || SDL_BlitSurface(target.Surface(), nullptr, window, nullptr) != 0 ||
        SDL_UpdateWindowSurface(_window) != 0) {
        if (!_showFailed) Log::Warning(std::string("Renderer: cannot show the frame: ") + SDL_GetError());
        // Damaged again, as this frame never appeared; _showFailed keeps repeated failures from
        // logging more than once.
        _showFailed = _damaged = true;
        return;
    }
    _showFailed = false;
}

}  // namespace Engine

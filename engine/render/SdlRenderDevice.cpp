/*
 * Implements RenderDevice on SDL, SDL_image and SDL_ttf, for a window and for a memory surface
 * alike. A factory function makes the device, opens it one way or the other and hands it out only
 * if that succeeded, so the drawing methods can count on a renderer being there. Pictures, raw
 * pixels and text become SDL textures through Upload, which gives each a numeric id that
 * DrawTriangles looks up later. Fonts are opened per face and pixel size at first use and stay
 * cached until the face gets another file or the device goes away.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace tw {
namespace {

// Our vertex is handed to SDL as is.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
// Equal size alone would not catch swapped members. With these offsets checked too, the cast in
// DrawTriangles reads the right bytes, and reordering RenderVertex stops the build instead of
// garbling the picture.
static_assert(offsetof(RenderVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

// The off-screen surface's format, and every texture's when the renderer is a software one.
constexpr Uint32 kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL keeps just its latest error, so call this before another SDL call can replace the message.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// One SDL_Renderer, either a window's or a software one drawing into a memory surface, so that
// every drawing path is shared by the two backends.
class SdlRenderDevice final : public RenderDevice {
public:
    ~SdlRenderDevice() override {
        // Order matters: textures belong to the renderer, the renderer draws into the surface or
        // window, and fonts must be closed before TTF_Quit. The tests let this run after an
        // opening that failed halfway, releasing what had been started.
        for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (ttfUp_) TTF_Quit();
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool OpenWindow(const WindowDef& def, std::string& error) {
        // Touches are fingers and the mouse is the mouse: no made-up copies of one as the other
        // (a browser would otherwise press twice for one tap).
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SdlError("cannot start video");
            return false;
        }
        // Set only after success, so that the destructor balances exactly the start that took
        // place.
        videoUp_ = true;
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   def.width, def.height, flags);
        if (!window_) {
            error = SdlError("cannot open the window");
            return false;
        }
        const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        // Tries an accelerated renderer first and falls back to software, where vertical sync is
        // not requested. Common finds out afterwards which kind it became.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = SdlError("cannot create the window's renderer");
            return false;
        }
        return Common(error);
    }

    bool OpenOffscreen(int width, int height, std::string& error) {
        // Checked before anything is allocated: at four bytes per pixel the largest size already
        // takes 1 GiB.
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
            error = "off-screen size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is out of range (1 to 16384)";
            return false;
        }
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kSoftwareFormat);
        if (!surface_) {
            error = SdlError("cannot create the off-screen surface");
            return false;
        }
        // The renderer draws into surface_ without owning it, so the device keeps both and frees
        // the renderer first.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            error = SdlError("cannot create the off-screen renderer");
            return false;
        }
        return Common(error);
    }

    bool IsWindow() const override { return window_ != nullptr; }

    int Width() const override { return OutputSize().w; }
    int Height() const override { return OutputSize().h; }

    void Clear(Color c) override {
        // SDL clears with the current draw colour, and does so over the whole target whatever the
        // clip rectangle.
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderClear(renderer_);
    }

    void DrawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        // Texture 0 leaves this null, and the triangles show their plain vertex colours. An id
        // that is not in the map draws nothing at all, rather than untextured shapes.
        SDL_Texture* t = nullptr;
        if (texture != 0) {
            auto it = textures_.find(texture);
            if (it == textures_.end()) return;
            t = it->second;
        }
        // SDL takes the blend mode from the texture when there is one and from the renderer
        // otherwise. The mode is therefore put on the texture at each draw, while SetBlend covers
        // untextured triangles.
        if (t) SDL_SetTextureBlendMode(t, blend_ == BlendMode::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                               indices, indexCount) != 0 &&
            !geometryErrorShown_) {
            // Once: a broken batch every frame would flood the log.
            geometryErrorShown_ = true;
            Log::Error(SdlError("Drawing triangles failed"));
        }
    }

    void SetBlend(BlendMode mode) override {
        // Skipping the call relies on blend_ matching the renderer's state; Common sets up the
        // Blend that blend_ starts with.
        if (mode == blend_) return;
        blend_ = mode;
        SDL_SetRenderDrawBlendMode(renderer_, mode == BlendMode::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    void SetClip(const PixelRect* rect) override {
        if (!rect) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
        SDL_RenderSetClipRect(renderer_, &r);
    }

    void Present() override {
        // SDL may queue drawing commands. A window shows the result of running them; off-screen
        // there is nothing to show, so running them into the surface is enough.
        if (window_)
            SDL_RenderPresent(renderer_);
        else
            SDL_RenderFlush(renderer_);
    }

    TextureId RasteriseSvg(std::string_view svg, int width, int height, int& outWidth, int& outHeight,
                           std::string& error) override {
        SDL_Surface* surface = LoadSvg(svg, width, height, error);
        if (!surface) return 0;
        TextureId id = Upload(surface);
        // The size comes from the surface, since keeping the aspect can make it smaller than
        // asked: a square document in 200 × 100 comes out as 100 × 100.
        outWidth = surface->w;
        outHeight = surface->h;
        SDL_FreeSurface(surface);
        if (id == 0) error = SdlError("cannot upload the picture");
        return id;
    }

    bool RasteriseSvgPixels(std::string_view svg, int width, int height, int& outWidth, int& outHeight,
                            std::vector<uint8_t>& rgba, std::string& error) override {
        SDL_Surface* surface = LoadSvg(svg, width, height, error);
        if (!surface) return false;
        outWidth = surface->w;
        outHeight = surface->h;
        rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
        // RGBA32 means the bytes R, G, B, A in memory order on any machine. The source may have
        // padded rows, hence its own pitch, while the output rows are exactly w * 4 bytes.
        const bool ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                          surface->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), surface->w * 4) == 0;
        SDL_FreeSurface(surface);
        if (!ok) error = SdlError("cannot read the picture");
        return ok;
    }

    bool UpdateTexture(TextureId texture, const PixelRect& rect, const uint8_t* rgba) override {
        auto it = textures_.find(texture);
        // An unknown texture or an empty rectangle is refused before rgba is read. Otherwise rgba
        // must hold w * h * 4 bytes: 200 for a 10 × 5 part.
        if (it == textures_.end() || rect.w <= 0 || rect.h <= 0) return false;
        Uint32 format = 0;
        SDL_QueryTexture(it->second, &format, nullptr, nullptr, nullptr);
        const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
        // SDL expects the rows in the texture's own format, so matching ones go straight through.
        // Others, such as the software renderer's ARGB8888, are converted first.
        if (format == SDL_PIXELFORMAT_RGBA32) return SDL_UpdateTexture(it->second, &r, rgba, rect.w * 4) == 0;
        // A member rather than a local, so that repeated updates reuse its memory. The size
        // assumes a texture format of four bytes per pixel.
        convert_.resize(static_cast<size_t>(rect.w) * rect.h * 4);
        if (SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGBA32, rgba, rect.w * 4, format, convert_.data(),
                              rect.w * 4) != 0)
            return false;
        return SDL_UpdateTexture(it->second, &r, convert_.data(), rect.w * 4) == 0;
    }

    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override {
        // Declared outside the branch because the surface below points into it until the upload is
        // done.
        std::vector<uint8_t> clear;
        if (!rgba) {
            clear.assign(static_cast<size_t>(width) * height * 4, 0);
            rgba = clear.data();
        }
        // The surface wraps the caller's pixels without copying them, and freeing it leaves them
        // alone. The const_cast just satisfies SDL's signature, as Upload reads from the surface.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height,
                                                                  32, width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return 0;
        TextureId id = Upload(surface);
        SDL_FreeSurface(surface);
        return id;
    }

    void DestroyTexture(TextureId texture) override {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }

    bool SetFont(FontFace face, const std::string& path, std::string& error) override {
        const int f = static_cast<int>(face);
        // Sizes opened from the old file no longer apply.
        for (auto it = fonts_.begin(); it != fonts_.end();) {
            if (it->first.first == f) {
                TTF_CloseFont(it->second);
                it = fonts_.erase(it);
            } else {
                ++it;
            }
        }
        // Cleared before the new file is tried, so a failed call leaves the face without a font
        // and HasFont answers false; the previous font does not come back.
        fontPaths_[f].clear();
        TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
        if (!probe) {
            error = std::string(TTF_GetError());
            return false;
        }
        // The font opened to check the file is kept as the cached size 16 instead of being closed.
        fonts_[{f, 16}] = probe;
        fontPaths_[f] = path;
        return true;
    }

    bool HasFont(FontFace face) const override { return !fontPaths_[static_cast<int>(face)].empty(); }

    FontMetrics Metrics(FontFace face, int pixelSize) override {
        TTF_Font* font = Font(face, pixelSize);
        // Without a usable font every metric is 0, so callers that divide by a height have to
        // check it.
        if (!font) return {};
        return {TTF_FontHeight(font), TTF_FontLineSkip(font), TTF_FontAscent(font)};
    }

    int MeasureText(FontFace face, int pixelSize, std::string_view utf8) override {
        TTF_Font* font = Font(face, pixelSize);
        if (!font || utf8.empty()) return 0;
        // A string_view need not end in a zero byte, which SDL_ttf requires. The shared scratch
        // string adds it and reuses its memory between calls.
        scratch_.assign(utf8);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    TextureId RenderText(FontFace face, int pixelSize, std::string_view utf8, int& outWidth,
                         int& outHeight) override {
        // Zeroed first, so that the early returns below report an empty size along with texture 0.
        outWidth = outHeight = 0;
        TTF_Font* font = Font(face, pixelSize);
        if (!font || utf8.empty()) return 0;
        scratch_.assign(utf8);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return 0;
        TextureId id = Upload(surface);
        outWidth = surface->w;
        outHeight = surface->h;
        SDL_FreeSurface(surface);
        return id;
    }

    bool ReadPixels(const PixelRect& rect, std::vector<uint8_t>& rgba) override {
        // Sized before the check, so an empty or negative rectangle leaves an empty vector.
        // Without the max, a width of −1 would turn into a huge size_t.
        rgba.assign(static_cast<size_t>(std::max(rect.w, 0)) * std::max(rect.h, 0) * 4, 0);
        if (rect.w <= 0 || rect.h <= 0) return false;
        // Runs the queued drawing first, so that the pixels read include what was drawn this
        // frame.
        SDL_RenderFlush(renderer_);
        SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
        return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), rect.w * 4) == 0;
    }

    bool SavePng(const std::string& path, std::string& error) override {
        const SDL_Rect size = OutputSize();
        std::vector<uint8_t> rgba;
        if (!ReadPixels({0, 0, size.w, size.h}, rgba)) {
            error = SdlError("cannot read the frame");
            return false;
        }
        // The surface points into rgba, which must therefore outlive it; both last until the file
        // is written.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size.w, size.h, 32, size.w * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            error = SdlError("cannot wrap the frame");
            return false;
        }
        const int rc = IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        if (rc != 0) {
            error = std::string(IMG_GetError());
            return false;
        }
        return true;
    }

private:
    // Returns a surface the caller must free, or nullptr with the reason in error.
    static SDL_Surface* LoadSvg(std::string_view svg, int width, int height, std::string& error) {
        // Reads the text in place without a copy, so svg has to stay valid during this call and no
        // longer. IMG_LoadSizedSVG_RW does not close the stream, hence the explicit close.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        if (!rw) {
            error = SdlError("cannot read the document");
            return nullptr;
        }
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        if (!surface) error = std::string("cannot rasterise: ") + IMG_GetError();
        return surface;
    }

    // Clamping comes first because converting an out-of-range float to Uint8 is undefined. Adding
    // 0.5 rounds to the nearest value: 0.5 gives 127.5, then 128.
    static Uint8 Byte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

    bool Common(std::string& error) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        // Asks the renderer itself, so a window that fell back to software counts as software too.
        // If the query fails, software is assumed. Upload picks its format and scaling by this, so
        // it must be settled before the first texture.
        software_ = SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (TTF_Init() != 0) {
            error = std::string("cannot start the font library: ") + TTF_GetError();
            return false;
        }
        // As with videoUp_, set after success so that TTF_Quit is called only for a start that
        // worked.
        ttfUp_ = true;
        return true;
    }

    SDL_Rect OutputSize() const {
        // The surface never changes size. A window is asked each time, and through its renderer,
        // because with high DPI the output differs from the window's size: 540 × 960 at a ratio of
        // 2 draws 1080 × 1920.
        if (surface_) return {0, 0, surface_->w, surface_->h};
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {0, 0, w, h};
    }

    // The caller keeps ownership of the surface it passes: the pointer is reassigned only locally,
    // and just the converted copy is freed here. Returns 0 when SDL cannot make the texture.
    TextureId Upload(SDL_Surface* surface) {
        SDL_Surface* converted = nullptr;
        if (software_ && surface->format->format != kSoftwareFormat) {
            // The software blitters are quickest, by about a third, between surfaces of one format.
            converted = SDL_ConvertSurfaceFormat(surface, kSoftwareFormat, 0);
            // If the conversion fails the original is uploaded, and SDL converts it while creating
            // the texture.
            if (converted) surface = converted;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (converted) SDL_FreeSurface(converted);
        if (!texture) return 0;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The software renderer's linear stretch loses the last row and column of a picture; rasters
        // are made within a size step of what is drawn, so nearest sampling costs nothing there.
        SDL_SetTextureScaleMode(texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const TextureId id = nextTexture_++;
        textures_[id] = texture;
        return id;
    }

    // Returns a font owned by the cache, so callers must not close it; SetFont for the same face
    // makes the pointer invalid. Bold at 24 pixels has the key (1, 24). A failed opening is not
    // stored, so the next call tries the file again.
    TTF_Font* Font(FontFace face, int pixelSize) {
        const int f = static_cast<int>(face);
        if (fontPaths_[f].empty() || pixelSize <= 0) return nullptr;
        auto key = std::make_pair(f, pixelSize);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(fontPaths_[f].c_str(), pixelSize);
        if (font) fonts_[key] = font;
        return font;
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoUp_ = false;
    bool ttfUp_ = false;
    bool geometryErrorShown_ = false;
    bool software_ = true;
    BlendMode blend_ = BlendMode::Blend;
    std::vector<uint8_t> convert_;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    // Starts at 1 because 0 means no texture. Ids count up and are not handed back by
    // DestroyTexture, so a stale id finds nothing instead of another picture.
    TextureId nextTexture_ = 1;
    // Indexed by FontFace, so adding a face needs a longer array. An empty path marks a face
    // without a font.
    std::string fontPaths_[2];
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::string scratch_;
};

}  // namespace

std::unique_ptr<RenderDevice> CreateWindowDevice(const WindowDef& def, std::string& error) {
    auto device = std::make_unique<SdlRenderDevice>();
    // On failure the unique_ptr destroys the half-opened device, which releases whatever had been
    // started; error was filled by the step that failed.
    if (!device->OpenWindow(def, error)) return nullptr;
    return device;
}

std::unique_ptr<RenderDevice> CreateOffscreenDevice(int width, int height, std::string& error) {
    auto device = std::make_unique<SdlRenderDevice>();
    // Fails the same way, with nullptr and the reason in error. This path starts no video
    // subsystem, which is why it works without a display.
    if (!device->OpenOffscreen(width, height, error)) return nullptr;
    return device;
}

}  // namespace tw

/*
 * Builds one large picture in memory with SDL software surfaces, so no window or renderer is
 * involved, and saves it as a PNG. WriteContactSheet first works out the grid from the cell count
 * and the layout, then draws cell by cell: title, slot background, shrunken picture, caption. The
 * helpers above it write straight into the sheet and return nothing, so a missing font costs the
 * text but not the sheet. Picture pixels are read and written as 32-bit values, which is why
 * loaded files are converted before they reach ShrinkInto.
 */
#include "engine/render/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

namespace tw {
namespace {

constexpr int kMargin = 16;      // around the sheet and between cells
constexpr int kGap = 6;          // between the pictures of a cell
constexpr int kTitleSize = 22;   // font pixels
constexpr int kCaptionSize = 15;
constexpr SDL_Color kBackground{40, 42, 48, 255};
constexpr SDL_Color kSlot{70, 72, 80, 255};
constexpr SDL_Color kText{235, 235, 235, 255};
constexpr SDL_Color kWarning{255, 110, 100, 255};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

// Pitch is in bytes and may include padding, so the row offset is added before the cast to 32-bit
// pixels. Use it with 32-bit surfaces only.
Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// Every thumbnail pixel is the average of the source pixels it covers: a clean reduction where
// nearest-pixel sampling would drop thin lines.
void ShrinkInto(SDL_Surface* src, SDL_Surface* sheet, const SDL_Rect& box) {
    // The smaller ratio fits both sides: 270 x 240 in a 135 x 240 box gives 0.5, so 135 x 120 with
    // 60 pixels of slot above and below. A picture smaller than the box is enlarged.
    const float scale = std::min(static_cast<float>(box.w) / static_cast<float>(src->w),
                                 static_cast<float>(box.h) / static_cast<float>(src->h));
    // At least one pixel each way, since a very long, thin picture would truncate to zero and the
    // divisions below use these sizes.
    const int w = std::max(1, static_cast<int>(static_cast<float>(src->w) * scale));
    const int h = std::max(1, static_cast<int>(static_cast<float>(src->h) * scale));
    const int ox = box.x + (box.w - w) / 2, oy = box.y + (box.h - h) / 2;
    const SDL_PixelFormat* format = src->format;
    for (int ty = 0; ty < h; ++ty) {
        // Neighbouring ranges meet without gap or overlap: 5 source rows onto 2 give 0 to 2 and 2
        // to 5, ends excluded. When enlarging, a range can come out empty, so it is widened to one
        // row to keep n above zero.
        const int y0 = ty * src->h / h, y1 = std::max(y0 + 1, (ty + 1) * src->h / h);
        for (int tx = 0; tx < w; ++tx) {
            const int x0 = tx * src->w / w, x1 = std::max(x0 + 1, (tx + 1) * src->w / w);
            unsigned sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const Uint32* row = Row(src, y);
                for (int x = x0; x < x1; ++x) {
                    Uint8 r, g, b;
                    SDL_GetRGB(row[x], format, &r, &g, &b);
                    sum[0] += r, sum[1] += g, sum[2] += b;
                }
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            Row(sheet, oy + ty)[ox + tx] =
                SDL_MapRGBA(sheet->format, static_cast<Uint8>(sum[0] / n), static_cast<Uint8>(sum[1] / n),
                            static_cast<Uint8>(sum[2] / n), 255);
        }
    }
}

void Fill(SDL_Surface* sheet, SDL_Rect rect, SDL_Color c) {
    SDL_FillRect(sheet, &rect, SDL_MapRGBA(sheet->format, c.r, c.g, c.b, c.a));
}

// Text centred on x with its top at y, cut to width.
void Label(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int centreX, int y, int width,
           SDL_Color colour) {
    if (!font || text.empty()) return;
    Surface rendered(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!rendered) return;
    // Text that is too wide loses both ends equally: 200 pixels in a width of 135 starts at 32.
    SDL_Rect from{std::max(0, (rendered->w - width) / 2), 0, std::min(rendered->w, width), rendered->h};
    SDL_Rect to{centreX - from.w / 2, y, from.w, from.h};
    SDL_BlitSurface(rendered.get(), &from, sheet, &to);
}

}  // namespace

bool WriteContactSheet(const std::vector<SheetCell>& cells, const SheetLayout& layout,
                       const std::filesystem::path& out, std::string& error) {
    if (cells.empty()) {
        error = "no pictures for the sheet";
        return false;
    }
    // The fullest cell sets the width of all, keeping columns aligned; starting at 1 leaves room
    // for the title when no cell has pictures.
    size_t most = 1;
    for (const SheetCell& c : cells) most = std::max(most, c.pictures.size());
    const int perCell = static_cast<int>(most);
    // Never zero, as it divides below, and never more than the cells, which would leave blank
    // columns.
    const int columns = std::clamp(layout.columns, 1, static_cast<int>(cells.size()));
    // Rounds up: 23 cells in 10 columns need 3 rows.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    const int titleH = kTitleSize + 8, captionH = kCaptionSize + 8;
    const int cellW = perCell * layout.thumbWidth + (perCell - 1) * kGap;
    const int cellH = titleH + layout.thumbHeight + captionH;
    const int width = kMargin + columns * (cellW + kMargin), height = kMargin + rows * (cellH + kMargin);

    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        error = std::string("cannot make a ") + std::to_string(width) + " x " + std::to_string(height) +
                " picture: " + SDL_GetError();
        return false;
    }
    Fill(sheet.get(), {0, 0, width, height}, kBackground);
    // Remembers whether this call started SDL_ttf, so that a caller already using it does not have
    // it shut down underneath.
    const bool startedFonts = TTF_WasInit() == 0 && TTF_Init() == 0;
    const bool fonts = TTF_WasInit() > 0;
    Font title(fonts ? TTF_OpenFont(layout.fontPath.c_str(), kTitleSize) : nullptr);
    Font caption(fonts ? TTF_OpenFont(layout.fontPath.c_str(), kCaptionSize) : nullptr);

    for (size_t i = 0; i < cells.size(); ++i) {
        const SheetCell& cell = cells[i];
        // Cells fill row by row: with 10 columns, index 12 lands in column 2 of row 1, counting
        // from 0.
        const int x = kMargin + static_cast<int>(i) % columns * (cellW + kMargin);
        const int y = kMargin + static_cast<int>(i) / columns * (cellH + kMargin);
        Label(sheet.get(), title.get(), cell.title, x + cellW / 2, y, cellW, cell.warning ? kWarning : kText);
        for (size_t p = 0; p < cell.pictures.size(); ++p) {
            const SheetPicture& picture = cell.pictures[p];
            const SDL_Rect box{x + static_cast<int>(p) * (layout.thumbWidth + kGap), y + titleH,
                               layout.thumbWidth, layout.thumbHeight};
            Fill(sheet.get(), box, kSlot);
            std::string text = picture.caption;
            bool warning = picture.warning;
            if (!picture.file.empty()) {
                Surface loaded(IMG_Load(picture.file.string().c_str()));
                // A failed load passes null on, so load and conversion failures both end in the
                // else branch.
                Surface pixels(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
                if (pixels && SDL_LockSurface(pixels.get()) == 0) {
                    ShrinkInto(pixels.get(), sheet.get(), box);
                    SDL_UnlockSurface(pixels.get());
                } else {
                    text = "unreadable picture";
                    warning = true;
                }
            }
            Label(sheet.get(), caption.get(), text, box.x + box.w / 2, box.y + box.h + 3, box.w,
                  warning ? kWarning : kText);
        }
    }
    // Fonts must be closed before TTF_Quit; left to their destructors they would close after it.
    title.reset();
    caption.reset();
    if (startedFonts) TTF_Quit();
    if (IMG_SavePNG(sheet.get(), out.string().c_str()) != 0) {
        error = out.string() + ": cannot be written: " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace tw

#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Painter.h"

namespace tw {

// One picture of a cell: a PNG shrunk to the sheet's thumbnail size, with a caption under it. A
// picture without a file is an empty, captioned slot; a warning caption is drawn in red.
struct SheetPicture {
    std::filesystem::path file;
    std::string caption;
    bool warning = false;
};

// A titled group of pictures side by side, such as a level at its start and at its end.
struct SheetCell {
    std::string title;
    std::vector<SheetPicture> pictures;
    bool warning = false;  // the title in red
};

struct SheetLayout {
    int thumbWidth = 135, thumbHeight = 240;  // pixels; a picture keeps its aspect inside
    int columns = 10;                         // cells per row
    std::string fontPath = kDefaultFontPath;
};

// Lays the cells out in rows on one picture and writes it as a PNG; needs no display. A picture
// that cannot be read becomes a slot saying so. False, with the reason, when the sheet cannot be made.
bool WriteContactSheet(const std::vector<SheetCell>& cells, const SheetLayout& layout,
                       const std::filesystem::path& out, std::string& error);

}  // namespace tw

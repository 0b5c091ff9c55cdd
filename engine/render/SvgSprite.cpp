/*
 * Reads a sprite's size, pivot and nine-patch border from the start tag of its root element,
 * without parsing the rest of the SVG. The tag is located first, then its attributes are picked
 * out as views into the caller's text and turned into numbers. Positions and insets are stored as
 * fractions of the size. The result is written only after every check has passed, so a failure
 * leaves it untouched and sets the error text.
 */
#include "engine/render/SvgSprite.h"

#include <cctype>
#include <vector>

#include "engine/core/FloatText.h"

namespace tw {
namespace {

// Finds the start tag of the root <svg> element, skipping the prolog, comments and doctype.
bool FindRootTag(std::string_view s, std::string_view& tag, std::string& error) {
    size_t i = 0;
    while (true) {
        // Anything before the next '<' is skipped, so blanks or a byte order mark ahead of the
        // prolog do no harm.
        i = s.find('<', i);
        if (i == std::string_view::npos) {
            error = "no <svg> element";
            return false;
        }
        std::string_view rest = s.substr(i);
        // Comments must be tested before the general "<!" case, because a comment may contain '>'
        // and ends only at "-->".
        if (rest.starts_with("<?")) {
            size_t e = s.find("?>", i);
            // Each break in this loop means a construct was opened and not closed, and leads to
            // the error after the loop.
            if (e == std::string_view::npos) break;
            i = e + 2;
        } else if (rest.starts_with("<!--")) {
            size_t e = s.find("-->", i);
            if (e == std::string_view::npos) break;
            i = e + 3;
        } else if (rest.starts_with("<!")) {
            size_t e = s.find('>', i);
            if (e == std::string_view::npos) break;
            i = e + 1;
        } else {
            // The character after "<svg" must end the name, otherwise an element such as <svgfoo>
            // would pass as the root.
            const bool isSvg =
                rest.size() > 4 && rest.substr(0, 4) == "<svg" &&
                (std::isspace(static_cast<unsigned char>(rest[4])) || rest[4] == '>' || rest[4] == '/');
            if (!isSvg) {
                error = "the root element is not <svg>";
                return false;
            }
            size_t e = s.find('>', i);
            if (e == std::string_view::npos) break;
            // The view starts right after "<svg" and excludes the '>'; a self-closing tag keeps
            // its '/' at the end.
            tag = s.substr(i + 4, e - i - 4);
            return true;
        }
    }
    error = "the document ends inside its prolog";
    return false;
}

// The value of attribute name in a start tag; false when absent.
bool Attribute(std::string_view tag, std::string_view name, std::string_view& value) {
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        std::string_view attr = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        // A name without '=' has no value and is passed over, as is the '/' of a self-closing tag.
        if (i >= tag.size() || tag[i] != '=') {
            if (i == nameStart) ++i;
            continue;
        }
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        // A value without quotes, or one whose quote is not closed, ends the search, and callers
        // treat the attribute as absent.
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
        const char quote = tag[i++];
        size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return false;
        // Whole names are compared, so looking for "width" does not stop at "stroke-width".
        if (attr == name) {
            value = tag.substr(i, end - i);
            return true;
        }
        i = end + 1;
    }
    return false;
}

// Numbers separated by blanks or commas; a unit suffix such as "px" on a single length is ignored.
bool Numbers(std::string_view text, std::vector<float>& out, bool allowUnit) {
    // Cleared first, so callers can reuse one vector. Empty text succeeds with no numbers, which
    // is why they check the count as well.
    out.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (p >= end) break;
        float v = 0;
        auto [next, ec] = ParseFloat(p, end, v);
        if (ec != std::errc()) return false;
        out.push_back(v);
        p = next;
        // "64px" gives 64: the letters after the number are stepped over, so they are not parsed
        // as the next number.
        if (allowUnit) {
            while (p < end && std::isalpha(static_cast<unsigned char>(*p))) ++p;
        }
    }
    return true;
}

}  // namespace

bool ParseSvgSpriteInfo(std::string_view svg, SpriteInfo& out, std::string& error) {
    std::string_view tag;
    if (!FindRootTag(svg, tag, error)) return false;

    std::vector<float> n;
    std::string_view value;
    float minX = 0, minY = 0, w = 0, h = 0;
    // A viewBox takes precedence over width and height. Without one the origin stays at 0, 0.
    if (Attribute(tag, "viewBox", value)) {
        if (!Numbers(value, n, false) || n.size() != 4) {
            error = "viewBox \"" + std::string(value) + "\" is not four numbers";
            return false;
        }
        minX = n[0], minY = n[1], w = n[2], h = n[3];
    } else {
        std::string_view ws, hs;
        if (!Attribute(tag, "width", ws) || !Attribute(tag, "height", hs)) {
            error = "the <svg> element has neither a viewBox nor width and height";
            return false;
        }
        std::vector<float> nw, nh;
        if (!Numbers(ws, nw, true) || nw.size() != 1 || !Numbers(hs, nh, true) || nh.size() != 1) {
            error = "width \"" + std::string(ws) + "\" or height \"" + std::string(hs) + "\" is not a length";
            return false;
        }
        w = nw[0], h = nh[0];
    }
    // Written as a negated comparison so that NaN is refused too; the divisions below need a
    // positive size.
    if (!(w > 0) || !(h > 0)) {
        error = "the sprite's size " + std::to_string(w) + " x " + std::to_string(h) + " is not positive";
        return false;
    }

    Vector2 pivot{0.5f, 0.5f};
    if (Attribute(tag, "data-pivot", value)) {
        if (!Numbers(value, n, false) || n.size() != 2) {
            error = "data-pivot \"" + std::string(value) + "\" is not two numbers";
            return false;
        }
        // With viewBox "-50 -100 100 100" and data-pivot "0 0" this gives (50 / 100, 100 / 100) =
        // (0.5, 1), the middle of the bottom edge. The result is not clamped, so a pivot may lie
        // outside the picture.
        pivot = {(n[0] - minX) / w, (n[1] - minY) / h};
    }

    SpriteBorder border;
    if (Attribute(tag, "data-border", value)) {
        if (!Numbers(value, n, false) || n.size() != 4) {
            error = "data-border \"" + std::string(value) + "\" is not four numbers (left top right bottom)";
            return false;
        }
        // Opposite insets must leave some middle to stretch: on a width of 64, left 32 and right
        // 32 are refused, while 32 and 31 pass.
        if (n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0 || n[0] + n[2] >= w || n[1] + n[3] >= h) {
            error = "data-border \"" + std::string(value) + "\" does not fit inside the " +
                    std::to_string(w) + " x " + std::to_string(h) + " viewBox";
            return false;
        }
        // An inset of 16 on a width of 64 is stored as 0.25.
        border = {n[0] / w, n[1] / h, n[2] / w, n[3] / h};
    }

    out.found = true;
    out.svgSize = {w, h};
    // A 256 x 128 viewBox becomes 2.56 x 1.28 world units.
    out.worldSize = {w / kSvgUnitsPerWorldUnit, h / kSvgUnitsPerWorldUnit};
    out.pivot = pivot;
    out.border = border;
    return true;
}

}  // namespace tw

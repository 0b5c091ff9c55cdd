/*
 * Gives renderers their place in the drawing order, their material colours and texture offsets,
 * and the mapping from an object's space to output pixels. The sorting layers are one list shared
 * by the whole process, where a name's index is its sort value, so replacing the list changes the
 * order at the next sort. Enabling a renderer puts it on the RenderSystem's list and disabling
 * takes it off, which is why overriding subclasses must call these versions.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderSystem.h"

namespace tw {
namespace {

// A function-local static exists from its first use, whatever the order of static initialisation,
// and holds "Default" even if Load never runs.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

// Atomic, so that renderers built on different threads still get distinct numbers for breaking
// sorting ties.
std::atomic<uint64_t> nextCreationIndex{1};

}  // namespace

Bounds Bounds::Around(const Vector2* points, int count) {
    if (count <= 0) return {};
    Vector2 lo = points[0], hi = points[0];
    for (int i = 1; i < count; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
    }
    // Points (0, 0) and (4, 2) give centre (2, 1) and extents (2, 1).
    return {Vector3((lo + hi) * 0.5f), Vector3((hi - lo) * 0.5f)};
}

Affine2D RenderContext::LocalToOutput(const Transform& t) const {
    // An affine map is fixed by where the origin and the two unit axes land, so three transformed
    // points are enough. For an unrotated object at (5, 1) with scale 2, o is (5, 1), ex (2, 0)
    // and ey (0, 2); the painter's (1, 1) then maps to world (7, −1), which is local (1, −1).
    const Vector3 o = t.TransformPoint({0, 0, 0});
    const Vector3 ex = t.TransformPoint({1, 0, 0}) - o;
    const Vector3 ey = t.TransformPoint({0, 1, 0}) - o;
    // Painter points are y-down: local (x, y) is the painter's (x, −y), hence the negated y column.
    const Affine2D local{ex.x, ex.y, -ey.x, -ey.y, o.x, o.y};
    return worldToOutput * local;
}

int SortingLayers::ValueOf(const std::string& name) {
    const auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

const std::vector<std::string>& SortingLayers::Names() {
    return LayerNames();
}

void SortingLayers::SetNames(std::vector<std::string> names) {
    // sortingLayerValue falls back on "Default", so the list must contain it. When missing it goes
    // first: {"Front"} becomes {"Default", "Front"}.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    LayerNames() = std::move(names);
}

bool SortingLayers::Load(std::string& error) {
    const auto file = Content::Path("settings/sortingLayers.json");
    std::error_code ec;
    // With an error_code the check does not throw, and a failed query counts as an absent file.
    if (!std::filesystem::exists(file, ec)) {
        SetNames({"Default"});
        return true;
    }
    auto json = Content::ReadJson(file, error);
    if (!json) return false;
    const auto* list =
        json->is_object() && json->contains("sortingLayers") ? &(*json)["sortingLayers"] : nullptr;
    if (!list || !list->is_array()) {
        error = file.string() + ": expected {\"sortingLayers\": [names]}";
        return false;
    }
    // Names are collected here and installed after every entry has passed, so a broken file leaves
    // the current layers as they were.
    std::vector<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& n = (*list)[i];
        if (!n.is_string() || n.get<std::string>().empty()) {
            error = file.string() + ": sortingLayers[" + std::to_string(i) + "] must be a non-empty text";
            return false;
        }
        // ValueOf finds the first match, so a repeated name's second position could never be
        // reached.
        if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end()) {
            error = file.string() + ": sortingLayers[" + std::to_string(i) + "] repeats \"" +
                    n.get<std::string>() + "\"";
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    SetNames(std::move(names));
    return true;
}

Renderer::Renderer() : creationIndex_(nextCreationIndex++) {}

int Renderer::sortingLayerValue() const {
    const int v = SortingLayers::ValueOf(sortingLayerName);
    return v >= 0 ? v : SortingLayers::ValueOf("Default");
}

Bounds Renderer::bounds() const {
    // A box without size at the object's position, for subclasses that do not override this.
    const Vector3 p = transform()->position();
    return {p, {}};
}

void Renderer::SetColor(const std::string& property, Color color) {
    // Overwriting a known name keeps the names unique, which lets the lookups stop at the first
    // match.
    for (auto& [name, c] : material_.colors)
        if (name == property) {
            c = color;
            return;
        }
    material_.colors.emplace_back(property, color);
}

bool Renderer::HasColor(const std::string& property) const {
    for (auto& [name, c] : material_.colors)
        if (name == property) return true;
    return false;
}

Color Renderer::GetColor(const std::string& property) const {
    for (auto& [name, c] : material_.colors)
        if (name == property) return c;
    // Defaults that change nothing in MaterialTint: white multiplies to the same colour and black
    // gives a strength of 0.
    if (property == "_Black") return Color::black();
    if (property == "_Color") return Color::white();
    return Color::clear();
}

void Renderer::SetTextureOffset(int materialIndex, Vector2 offset) {
    // An index without a slot is logged and changes nothing; the getter answers it with a default
    // offset and no log.
    if (materialIndex < 0 || materialIndex >= static_cast<int>(material_.textureOffsets.size())) {
        Log::Error("Renderer on \"" + name() + "\" has no material " + std::to_string(materialIndex));
        return;
    }
    material_.textureOffsets[static_cast<size_t>(materialIndex)] = offset;
}

Vector2 Renderer::GetTextureOffset(int materialIndex) const {
    if (materialIndex < 0 || materialIndex >= static_cast<int>(material_.textureOffsets.size())) return {};
    return material_.textureOffsets[static_cast<size_t>(materialIndex)];
}

Color Renderer::MaterialTint(Color tint) const {
    if (material_.colors.empty()) return tint;
    Color out = tint * GetColor("_Color");
    // The skeleton shader's dark tint lifts the dark parts of a picture towards this colour. A
    // multiplying tint cannot lift darks, so the whole picture leans towards it instead, by half of
    // its strength: black leaves it untouched, (0.8, 0, 0) turns it clearly red.
    const Color black = GetColor("_Black");
    // The strongest channel sets the weight. With "_Black" at (0.8, 0, 0) m is 0.4, and a white
    // tint becomes (0.92, 0.6, 0.6); alpha is not mixed.
    const float m = std::max({black.r, black.g, black.b}) * 0.5f;
    if (m > 0) {
        out.r = out.r * (1 - m) + black.r * m;
        out.g = out.g * (1 - m) + black.g * m;
        out.b = out.b * (1 - m) + black.b * m;
    }
    return out;
}

void Renderer::OnEnable() {
    Engine::Get().System<RenderSystem>().Add(this);
}

void Renderer::OnDisable() {
    // The lookup may find no render system, and then there is no list to leave.
    if (auto* rs = Engine::Get().FindSystem<RenderSystem>()) rs->Remove(this);
}

void Renderer::Reflect(TypeInfo<Renderer>& t) {
    t.Field("sortingLayerName", &Renderer::sortingLayerName).Field("sortingOrder", &Renderer::sortingOrder);
}

REGISTER_COMPONENT(Renderer);

}  // namespace tw

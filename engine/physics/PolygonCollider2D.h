#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace tw {

// One or more closed outlines (local space, plus offset), each a solid area; concave outlines are
// split into convex pieces. `points` is the first path.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    const std::vector<Vector2>& points() const;
    void SetPoints(std::vector<Vector2> points);
    int pathCount() const {
        return paths_.empty() ? (points_.empty() ? 0 : 1) : static_cast<int>(paths_.size());
    }
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    // A regular polygon of `sides` inscribed in the box of `size` (the editor's default shape).
    void CreatePrimitive(int sides, Vector2 size = {1, 1}, Vector2 offset = {});
    static void Reflect(TypeInfo<PolygonCollider2D>& t);

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    void MovePointsIntoPaths();
    std::vector<Vector2> points_;              // the only outline, while paths_ is empty
    std::vector<std::vector<Vector2>> paths_;  // every outline, once there are several
};

}  // namespace tw

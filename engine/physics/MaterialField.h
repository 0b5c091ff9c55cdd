#pragma once
// Content form of a material field: a name ("Ice" → content/physics/Ice.json), an inline object
// {"friction": 0, "bounciness": 0.5}, or null. Include before declaring a Reflect that uses it.
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/reflect/FieldCodec.h"

namespace tw {

bool ReadMaterialJson(const Json& j, const std::string& name, PhysicsMaterialRef& out, std::string& error);

template <>
struct FieldCodec<PhysicsMaterialRef> {
    static std::string Kind() { return "physics material"; }
    static void Read(PhysicsMaterialRef& out, const Json& j, LoadContext& ctx) {
        std::string error;
        if (j.is_null()) {
            out.reset();
        } else if (j.is_string()) {
            out = PhysicsMaterial2D::Load(j.get<std::string>(), error);
        } else if (j.is_object()) {
            ReadMaterialJson(j, "", out, error);
        } else {
            error = "expected a material name or {\"friction\", \"bounciness\"}, got " +
                    std::string(j.type_name());
        }
        if (!error.empty()) ctx.Error(error);
    }
    static Json Write(const PhysicsMaterialRef& m) {
        if (!m) return Json();
        if (m->fromContent()) return m->name();
        return Json{{"friction", m->friction()}, {"bounciness", m->bounciness()}};
    }
};

}  // namespace tw

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/flow/Sequence.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Value.h"

namespace tw {

class Component;
template <class T>
class TypeInfo;
using Json = nlohmann::ordered_json;

// One field of a component or record, read from and written to content.
struct FieldInfo {
    std::string name;
    std::string kind;  // for messages: "float", "list of int", …
    std::function<void(void* self, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* self)> write;
};

// One operation callable by name (wired events, animation events, timers, sequences by name).
struct OpInfo {
    std::string name;
    std::vector<ArgType> params;
    std::function<void(Component*, const std::vector<Value>&)> call;
    // Set when the operation is a timed sequence; call() then starts it on the behaviour.
    std::function<Sequence(Component*, const std::vector<Value>&)> makeSequence;
};

// A registered component or record type.
struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types and records
    std::function<bool(const Component*)> isInstance;     // dynamic type check
    std::function<void*(Component*)> self;                // the component as this type's pointer
    // Set for types whose level data can be wrong in ways no single field shows (a range given the
    // wrong way round): the fault as a sentence, or "" when the component is usable.
    std::function<std::string(const Component*)> contentError;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const TypeDesc* Base() const;
    bool IsA(const TypeDesc& other) const;
    // Search this type, then its bases. `owner` receives the type that declared it.
    const FieldInfo* FindField(std::string_view name, const TypeDesc** owner = nullptr) const;
    const OpInfo* FindOp(std::string_view name) const;
    // Every operation of that name, this type's first: the overloads of one operation.
    std::vector<const OpInfo*> FindOps(std::string_view name) const;
};

class Registry {
public:
    static TypeDesc& Add(const std::string& name, std::type_index type);
    static const TypeDesc* Find(std::type_index type);
    static const TypeDesc* FindByName(std::string_view name);
    static std::vector<const TypeDesc*> All();
};

// Calls a registered operation of the component's type (or a base type) by name; of overloads, the
// first whose parameters the arguments fit. Returns false, with one log line, when there is no such operation or the arguments do not fit.
bool InvokeOperation(Component* target, std::string_view op, const std::vector<Value>& args);

}  // namespace tw

/*
 * Looks up a component type's fields, sequences and delayed calls by exact name, scanning each
 * list in registration order. The first match wins if a name was registered twice, and an
 * unregistered name gives null.
 */
#include "engine/registry.h"

namespace eng {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const std::function<Sequence(Component&)>* TypeInfo::sequence(std::string_view n) const {
    for (auto& [name, fn] : sequences)
        if (name == n) return &fn;
    return nullptr;
}

const std::function<void(Component&)>* TypeInfo::call(std::string_view n) const {
    for (auto& [name, fn] : calls)
        if (name == n) return &fn;
    return nullptr;
}

const TypeInfo::Call* TypeInfo::callEntry(std::string_view n) const {
    for (const Call& c : calls)
        if (c.first == n) return &c;
    return nullptr;
}

}  // namespace eng

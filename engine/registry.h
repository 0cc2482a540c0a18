#pragma once
// The component registry: each component class registers its type name, its
// fields, its timed sequences and its delayed calls once, in a static
// describe function, much like a definition struct lists its defaults.
//
//     struct MAIN_CTRL : eng::Component {
//         float Speed = 0;
//         eng::Sequence DAMAGE_PATTEN();
//         static void describe(eng::TypeBuilder<MAIN_CTRL>& t) {
//             t.field("Speed", &MAIN_CTRL::Speed);
//             t.sequence("DAMAGE_PATTEN", &MAIN_CTRL::DAMAGE_PATTEN);
//         }
//     };
//     registry.add<MAIN_CTRL>("MAIN_CTRL");
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/fields.h"

namespace eng {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(Component&, const RemapTable&)> remap;
    std::function<void(const Component&, const detail::ObjectVisitor&)> references;  // objects its references name
    size_t enumValues = 0;  // an enum field's (or enum list's) values are 0 .. enumValues - 1; 0: not an enum
};

// The tags a component's trigger handlers react to, as a set of tag bits (tagBit): a contact
// between two objects neither of which hears the other's tag is never delivered, so the trigger
// step skips it. Conservative by construction: bits may collide, which only keeps a pair.
inline constexpr std::uint64_t kHearsEveryTag = ~std::uint64_t{0};
constexpr std::uint64_t tagBit(std::string_view tag) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (char c : tag) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return std::uint64_t{1} << (h >> 58);
}

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Every tag, unless the type has no trigger handler (none) or names its tags (TypeBuilder::hears).
    std::uint64_t hears = kHearsEveryTag;
    std::function<std::unique_ptr<Component>()> make;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // Makes dst, a component of this very type, a fresh copy of src in its own storage
    // (a copy the world reuses). Should the copy throw, dst is left default-made.
    std::function<void(Component& dst, const Component& src)> recopy;
    std::vector<FieldInfo> fields;  // in declared order
    std::vector<std::pair<std::string, std::function<Sequence(Component&)>>> sequences;
    std::vector<std::pair<std::string, std::function<void(Component&)>>> calls;

    const FieldInfo* field(std::string_view n) const;
    const std::function<Sequence(Component&)>* sequence(std::string_view n) const;
    const std::function<void(Component&)>* call(std::string_view n) const;
    using Call = std::pair<std::string, std::function<void(Component&)>>;
    const Call* callEntry(std::string_view n) const;  // name and function, stable for the type's life
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // The member may be declared in a base of T (shared groups of fields).
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, F C::*member) {
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [member](Component& c, const Json& j, ReadContext& ctx) { FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx); },
            [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); },
            [member](Component& c, const RemapTable& t) { FieldCodec<F>::remap(static_cast<T&>(c).*member, t); },
            [member](const Component& c, const detail::ObjectVisitor& fn) {
                detail::visitReferences(static_cast<const T&>(c).*member, fn);
            },
            EnumValues<F>::value});
        return *this;
    }
    TypeBuilder& sequence(std::string name, Sequence (T::*fn)()) {
        info_.sequences.emplace_back(std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); });
        return *this;
    }
    // The only tags T's trigger handlers react to (by compareTag); a handler that reacts to an object
    // by what it is (a waypoint it holds, a component it finds) must not declare.
    TypeBuilder& hears(std::initializer_list<std::string_view> tags) {
        info_.hears = 0;
        for (std::string_view t : tags) info_.hears |= tagBit(t);
        return *this;
    }
    TypeBuilder& call(std::string name, void (T::*fn)()) {
        info_.calls.emplace_back(std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
        return *this;
    }

private:
    TypeInfo& info_;
};

class ComponentRegistry {
public:
    template <class T>
    TypeInfo& add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->make = [] { return std::unique_ptr<Component>(new T()); };
        info->clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
        info->recopy = [](Component& dst, const Component& src) {
            T* at = static_cast<T*>(&dst);
            at->~T();
            try {
                ::new (static_cast<void*>(at)) T(static_cast<const T&>(src));
            } catch (...) {
                ::new (static_cast<void*>(at)) T();
                throw;
            }
        };
        // A handler T (or a base short of Component) declares names its own member type.
        constexpr bool handles = !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(SceneObject&)> ||
                                 !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(SceneObject&)>;
        info->hears = handles ? kHearsEveryTag : 0;
        if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
            TypeBuilder<T> b(*info);
            T::describe(b);
        }
        TypeInfo& ref = *info;
        byName_[ref.name] = &ref;
        byType_[ref.type] = &ref;
        infos_.push_back(std::move(info));
        return ref;
    }

    // Registered on first use when nobody registered it by name (test components).
    template <class T>
    const TypeInfo& of() {
        if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
        return add<T>(typeid(T).name());
    }

    const TypeInfo* find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second;
    }
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return infos_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> infos_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace eng

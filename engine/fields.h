#pragma once
// How a field value travels between C++ members and JSON: read from a scene
// file, written to a dump, and remapped when a hierarchy is copied.
//
// Supported: bool, integers, float, double, std::string, enums (as their
// number, one of their own values), Vec2/3/4, Color, Quat (as Euler
// degrees), std::vector of any of these, and Ref<SceneObject>,
// Ref<Transform>, Ref<Component subtype>.
// A reference is written in a file as "#id" (an object of the same file) or
// "$NAME" (the template NAME); null leaves it empty.
#include <algorithm>
#include <concepts>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace eng {

using Json = nlohmann::ordered_json;

// A value in a file that does not fit its field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resolves references while a file is read; fix-ups run once every object exists.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    virtual SceneObject& resolve(const std::string& ref) = 0;  // throws FieldError
    void defer(std::function<void()> fixup) { fixups_.emplace_back(location, std::move(fixup)); }
    // Throws FieldError naming the place of the failing reference.
    void runFixups() {
        for (size_t i = 0; i < fixups_.size(); ++i) {
            try {
                fixups_[i].second();
            } catch (const FieldError& e) {
                throw FieldError(fixups_[i].first + ": " + e.what());
            }
        }
        fixups_.clear();
    }
    std::string location;  // where the value being read sits, for error messages

private:
    std::vector<std::pair<std::string, std::function<void()>>> fixups_;
};

// Old object -> its copy and old component -> its copy, for remapping
// references inside a copied hierarchy. Filled, then sorted once, then read.
struct RemapTable {
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;

    void clear() {
        objects.clear();
        components.clear();
    }
    void seal() {
        std::sort(objects.begin(), objects.end());
        std::sort(components.begin(), components.end());
    }
    template <class K, class V>
    static V* lookup(const std::vector<std::pair<const K*, V*>>& list, const K* key) {
        auto it = std::lower_bound(list.begin(), list.end(), key, [](const auto& e, const K* k) { return e.first < k; });
        return it != list.end() && it->first == key ? it->second : nullptr;
    }
    SceneObject* object(const SceneObject* o) const { return lookup(objects, o); }
    Component* component(const Component* c) const { return lookup(components, c); }
};

template <class T, class = void>
struct FieldCodec;

namespace detail {
template <class T>
T* adapt(SceneObject& o, const std::string& ref) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return &o;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &o.transform();
    } else {
        T* c = o.getComponent<T>();
        if (!c) throw FieldError("object '" + o.name() + "' named by " + ref + " has no component of the field's type");
        return c;
    }
}
template <class T>
const SceneObject* ownerOf(const T* p) {
    if constexpr (std::is_same_v<T, SceneObject>)
        return p;
    else
        return &p->object();
}
template <class T>
T* remapTo(T* p, const RemapTable& table) {
    SceneObject* copy = table.object(ownerOf(p));
    if (!copy) return p;  // points outside the copy: kept
    if constexpr (std::is_same_v<T, SceneObject>) {
        return copy;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &copy->transform();
    } else {
        // A component the copy left out (queued for destruction) has no copy: the reference is empty.
        return static_cast<T*>(table.component(p));
    }
}

// The objects a field's references lead to (a component's or a transform's object),
// for the load-time census of what a scene can spawn.
using ObjectVisitor = std::function<void(const SceneObject&)>;
template <class T>
void visitReferences(const T&, const ObjectVisitor&) {}
template <class T>
void visitReferences(const Ref<T>& r, const ObjectVisitor& fn) {
    if (const T* p = r.get()) fn(*ownerOf(p));
}
template <class T>
void visitReferences(const std::vector<T>& v, const ObjectVisitor& fn) {
    for (const T& e : v) visitReferences(e, fn);
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void read(T& v, const Json& j, ReadContext&) {
        if (!j.is_number()) throw FieldError("expected a number");
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) throw FieldError("expected an integer");
            if (j.is_number_unsigned()) {
                auto u = j.get<unsigned long long>();
                if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) throw FieldError("integer out of range");
                v = static_cast<T>(u);
            } else {
                auto s = j.get<long long>();
                if (s < static_cast<long long>(std::numeric_limits<T>::min()) ||
                    (s > 0 && static_cast<unsigned long long>(s) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                    throw FieldError("integer out of range");
                v = static_cast<T>(s);
            }
        } else {
            v = j.get<T>();
        }
    }
    static Json write(const T& v) { return v; }
    static void remap(T&, const RemapTable&) {}
};

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const Json& j, ReadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
    static void remap(bool&, const RemapTable&) {}
};

// An enum field holds one of 0 .. n - 1, where n comes from enumCount(E), declared
// beside the enum (found by argument lookup):
//     constexpr int enumCount(BOSS23_STATE) { return int(BOSS23_STATE::T555) + 1; }
// Components index tables with their state fields, so a file's number is checked
// here, once, for every enum field, and a number outside fails the load.
template <class T>
concept CountedEnum = std::is_enum_v<T> && requires(T e) {
    { enumCount(e) } -> std::convertible_to<int>;
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static_assert(CountedEnum<T>, "an enum used as a field needs enumCount(E) beside it: the values a file may give it");
    static constexpr long long count() { return enumCount(T{}); }
    static std::string allowed() {
        std::string text = "allowed values are 0 to ";  // appended, not added: GCC 12 at -O3 misreads the sum's bounds
        text += std::to_string(count() - 1);
        return text;
    }
    static void read(T& v, const Json& j, ReadContext&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer; " + allowed());
        const bool inRange = j.is_number_unsigned() ? j.get<unsigned long long>() < static_cast<unsigned long long>(count())
                                                    : j.get<long long>() >= 0 && j.get<long long>() < count();
        if (!inRange) throw FieldError(j.dump() + " is out of range; " + allowed());
        v = static_cast<T>(j.get<long long>());
    }
    static Json write(const T& v) { return static_cast<std::underlying_type_t<T>>(v); }
    static void remap(T&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, ReadContext&) {
        if (!j.is_string()) throw FieldError("expected a string");
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
    static void remap(std::string&, const RemapTable&) {}
};

namespace detail {
inline void readFloats(float* out, size_t n, const Json& j) {
    if (!j.is_array() || j.size() != n) throw FieldError("expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) throw FieldError("expected a number in the array");
        out[i] = j[i].get<float>();
    }
}
}  // namespace detail

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void read(V& v, const Json& j, ReadContext&) { detail::readFloats(&v[0], N, j); }
    static Json write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void remap(V&, const RemapTable&) {}
};

template <>
struct FieldCodec<Color> {
    static void read(Color& c, const Json& j, ReadContext&) {
        float f[4] = {1, 1, 1, 1};
        if (j.is_array() && j.size() == 3) detail::readFloats(f, 3, j);
        else detail::readFloats(f, 4, j);
        c = {f[0], f[1], f[2], f[3]};
    }
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void remap(Color&, const RemapTable&) {}
};

template <>
struct FieldCodec<Quat> {
    static void read(Quat& q, const Json& j, ReadContext&) {
        Vec3 e;
        detail::readFloats(&e[0], 3, j);
        q = quatFromEuler(e);
    }
    static Json write(const Quat& q) { return FieldCodec<Vec3>::write(eulerFromQuat(q)); }
    static void remap(Quat&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& r, const Json& j, ReadContext& c) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("expected a reference (\"#id\", \"$TEMPLATE\" or null)");
        std::string ref = j.get<std::string>();
        c.defer([&r, ref, &c] { r.reset(detail::adapt<T>(c.resolve(ref), ref)); });
    }
    static Json write(const Ref<T>& r) {
        const T* p = r.get();
        if (!p) return nullptr;
        return detail::ownerOf(p)->name();
    }
    static void remap(Ref<T>& r, const RemapTable& t) {
        if (T* p = r.get()) r.reset(detail::remapTo(p, t));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& v, const Json& j, ReadContext& c) {
        if (!j.is_array()) throw FieldError("expected an array");
        v.clear();
        v.resize(j.size());  // resized first: deferred reference fix-ups hold element addresses
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(v[i], j[i], c);
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
    static void remap(std::vector<T>& v, const RemapTable& t) {
        for (auto& e : v) FieldCodec<T>::remap(e, t);
    }
};

// How many values an enum field (or each element of a list of them) may take; 0 for any other type.
template <class T>
struct EnumValues {
    static constexpr size_t value = 0;
};
template <class T>
    requires std::is_enum_v<T>
struct EnumValues<T> {
    static constexpr size_t value = static_cast<size_t>(FieldCodec<T>::count());
};
template <class T>
struct EnumValues<std::vector<T>> : EnumValues<T> {};

}  // namespace eng

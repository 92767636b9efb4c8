/*
 * Keeps the process-wide tables that map C++ types and content names to their descriptions, and
 * builds a class's flattened field list on demand. Registration fills the tables and raises a
 * generation counter; a TypeInfo compares that counter with the one stored beside its list and
 * rebuilds when they differ. Base fields are wrapped so that their thunks accept a pointer to the
 * derived class. Enums have separate tables, and searching the values of one enum is a linear
 * scan.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {
// Names are looked up from content as string views: no key string is made for the lookup.
struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
template <typename T> using ByName = std::unordered_map<std::string, T*, NameHash, std::equal_to<>>;

struct Registry
{
    std::deque<TypeInfo> types; // stable addresses
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // Find by type, keyed by the address of the type's name: a type_index hashes and compares
    // the whole mangled name, and objects are built and copied a component at a time. Holds
    // misses too, so it is emptied whenever a type is added.
    std::unordered_map<const char*, const TypeInfo*> byTypeName;
    ByName<TypeInfo> byName;
    std::deque<EnumInfo> enums;
    std::unordered_map<std::type_index, EnumInfo*> enumsByType;
    ByName<EnumInfo> enumsByName;
    // Starts above the 0 a new TypeInfo carries, so a list that was never built cannot pass for
    // current.
    unsigned generation = 1;
};

Registry& Reg()
{
    static Registry registry;
    return registry;
}
} // namespace

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type)
{
    Registry& r = Reg();
    if (auto it = r.byType.find(type); it != r.byType.end())
        return *it->second;
    if (r.byName.count(name))
        Debug::LogErrorf("Type name '{}' is registered twice, for two different classes; content will get the first",
                         name);
    TypeInfo& info = r.types.emplace_back();
    info.name = std::move(name);
    info.type = type;
    r.byType[type] = &info;
    // emplace keeps an existing entry, so on a name clash the later class can be found by type but
    // not by that name.
    r.byName.emplace(info.name, &info);
    r.byTypeName.clear();
    ++r.generation;
    return info;
}

void TypeRegistry::Touch()
{
    ++Reg().generation;
}
unsigned TypeRegistry::Generation()
{
    return Reg().generation;
}

const TypeInfo* TypeRegistry::Find(std::type_index type)
{
    Registry& r = Reg();
    auto [cached, fresh] = r.byTypeName.try_emplace(type.name(), nullptr);
    if (fresh) {
        auto it = r.byType.find(type);
        cached->second = it == r.byType.end() ? nullptr : it->second;
    }
    return cached->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    auto it = Reg().byName.find(name);
    return it == Reg().byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All()
{
    std::vector<const TypeInfo*> out;
    for (const TypeInfo& info : Reg().types)
        out.push_back(&info);
    return out;
}

const EnumInfo& TypeRegistry::AddEnum(std::string name, std::type_index type,
                                      std::vector<std::pair<std::string, int64_t>> values)
{
    Registry& r = Reg();
    EnumInfo* info = nullptr;
    if (auto it = r.enumsByType.find(type); it != r.enumsByType.end()) {
        info = it->second;
    } else {
        info = &r.enums.emplace_back();
        info->type = type;
        r.enumsByType[type] = info;
    }
    info->name = std::move(name);
    info->values = std::move(values);
    // Unlike class names, a repeated enum name goes to the latest registration.
    r.enumsByName[info->name] = info;
    ++r.generation;
    return *info;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type)
{
    auto it = Reg().enumsByType.find(type);
    return it == Reg().enumsByType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name)
{
    auto it = Reg().enumsByName.find(name);
    return it == Reg().enumsByName.end() ? nullptr : it->second;
}

// ---- TypeInfo ----------------------------------------------------------------------------

namespace {
// A base-class field as a field of the derived type: the thunks adjust the pointer first.
FieldInfo Rebase(const FieldInfo& field, TypeInfo::Cast cast)
{
    FieldInfo out = field;
    out.copy = [copy = field.copy, cast](const void* src, void* dst, const CloneContext& ctx) {
        // With several bases, the base part may sit at an offset inside the derived object, so the
        // void pointer must be adjusted before the base's thunk casts it back. Cast takes a
        // mutable pointer, hence the const_cast; the thunk receives it as const again.
        copy(cast(const_cast<void*>(src)), cast(dst), ctx);
    };
    out.read = [read = field.read, cast](void* self, const nlohmann::json& j, FieldReadContext& ctx,
                                         std::string& error) { return read(cast(self), j, ctx, error); };
    out.write = [write = field.write, cast](const void* self, FieldWriteContext& ctx) {
        return write(cast(const_cast<void*>(self)), ctx);
    };
    return out;
}

void AppendOrReplace(std::vector<FieldInfo>& list, FieldInfo field)
{
    // A replaced field keeps its slot: base fields a, b and a derived b give a, then the derived
    // b.
    auto it = std::find_if(list.begin(), list.end(), [&](const FieldInfo& f) { return f.name == field.name; });
    if (it != list.end())
        *it = std::move(field);
    else
        list.push_back(std::move(field));
}
} // namespace

const std::vector<FieldInfo>& TypeInfo::AllFields() const
{
    // The returned reference and the pointers from FindField point into this cache, so they must
    // not be held across a registration: the next call after it clears the list.
    if (mAllFieldsGeneration == TypeRegistry::Generation())
        return mAllFields;
    mAllFields.clear();
    for (const BaseLink& base : bases) {
        const TypeInfo* baseInfo = TypeRegistry::Find(base.type);
        // A base not yet registered is skipped for now; adding it raises the generation, which
        // brings its fields in at the next call.
        if (!baseInfo || baseInfo == this)
            continue;
        // The recursion returns fields already adjusted to the base, so a grandparent's field ends
        // up with two casts: derived to base, then base to grandparent.
        for (const FieldInfo& field : baseInfo->AllFields())
            AppendOrReplace(mAllFields, Rebase(field, base.cast));
    }
    for (const FieldInfo& field : fields)
        AppendOrReplace(mAllFields, field);
    mAllFieldsGeneration = TypeRegistry::Generation();
    return mAllFields;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const FieldInfo& field : AllFields())
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

// ---- EnumInfo ----------------------------------------------------------------------------

const std::string* EnumInfo::NameOf(int64_t value) const
{
    // When two names share a value, the first listed is returned.
    for (const auto& [valueName, v] : values)
        if (v == value)
            return &valueName;
    return nullptr;
}

// A pointer lets a valid value of 0 differ from an unknown name, which gives null.
const int64_t* EnumInfo::ValueOf(std::string_view valueName) const
{
    for (const auto& [n, v] : values)
        if (n == valueName)
            return &v;
    return nullptr;
}

std::string EnumInfo::JoinedNames() const
{
    std::string out;
    for (const auto& [n, v] : values) {
        if (!out.empty())
            out += ", ";
        out += n;
    }
    return out;
}

} // namespace engine

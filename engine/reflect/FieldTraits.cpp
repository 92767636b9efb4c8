/*
 * Converts JSON values into typed fields, and quaternions and enum values back into JSON. The
 * readers test the shape of the value first; on a mismatch they return false with a message built
 * by ExpectedGot and DescribeJson. Multi-part values are gathered in locals and assigned last, so
 * a bad item halfway leaves the field untouched. Enum and layer names are looked up at the time of
 * reading. References take two steps: the context finds the object, then a component is picked on
 * it from the same JSON.
 */
#include "engine/reflect/FieldTraits.h"

#include "engine/reflect/FiniteNumber.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <limits>

namespace engine {

// Renders a value for an error message: containers are only summarised, and scalars are dumped as
// JSON, so a string keeps its quotes and "3" can be told from 3.
std::string DescribeJson(const nlohmann::json& j)
{
    switch (j.type()) {
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array of " + std::to_string(j.size());
    case nlohmann::json::value_t::discarded:
        return "nothing";
    default:
        break;
    }
    // The replace handler substitutes invalid UTF-8; the default one would throw while an error is
    // being reported.
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr size_t kMax = 40;
    if (text.size() > kMax)
        text = text.substr(0, kMax) + "...";
    return text;
}

std::string ExpectedGot(std::string_view expected, const nlohmann::json& j)
{
    return "expected " + std::string(expected) + ", got " + DescribeJson(j);
}

// Nothing is coerced: 0, 1 and "true" are all refused.
bool FieldTraits<bool>::FromJson(const nlohmann::json& j, bool& out, FieldReadContext&, std::string& error)
{
    if (!j.is_boolean()) {
        error = ExpectedGot("true or false", j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FieldTraits<int>::FromJson(const nlohmann::json& j, int& out, FieldReadContext&, std::string& error)
{
    // 3.0 is accepted as 3: hand-written files and tools that only know doubles write it so.
    if (j.is_number_integer() ||
        (j.is_number_float() && std::isfinite(j.get<double>()) && std::floor(j.get<double>()) == j.get<double>())) {
        // Unsigned is tested first because is_number_integer() is also true for unsigned values.
        // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
        const double value = j.is_number_unsigned()  ? static_cast<double>(j.get<uint64_t>())
                             : j.is_number_integer() ? static_cast<double>(j.get<int64_t>())
                                                     : j.get<double>();
        // The range is checked on the double, before the cast, because casting a double that does
        // not fit an int is undefined. 2147483647 passes and 2147483648 is refused.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            error = ExpectedGot("a whole number that fits an int", j);
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    error = ExpectedGot("a whole number", j);
    return false;
}

bool FieldTraits<LayerMask>::FromJson(const nlohmann::json& j, LayerMask& out, FieldReadContext& context,
                                      std::string& error)
{
    // A number is the mask itself, not a layer index: 5 selects layers 0 and 2.
    if (j.is_number()) {
        int bits = 0;
        if (!FieldTraits<int>::FromJson(j, bits, context, error))
            return false;
        out = bits;
        return true;
    }
    auto layerOf = [&](const nlohmann::json& name, int& bits) {
        if (!name.is_string()) {
            error = ExpectedGot("a layer name", name);
            return false;
        }
        const int layer = LayerMask::NameToLayer(name.get<std::string>());
        if (layer < 0) {
            error = "no layer is named " + DescribeJson(name);
            return false;
        }
        // Bits are OR-ed in, so a repeated name changes nothing; layers 0 and 3 give 1 | 8 = 9.
        bits |= 1 << layer;
        return true;
    };
    int bits = 0;
    if (j.is_string()) {
        if (!layerOf(j, bits))
            return false;
    } else if (j.is_array()) {
        // An empty list is accepted and yields the mask 0. The first bad name ends the read before
        // `out` is assigned.
        for (const auto& name : j)
            if (!layerOf(name, bits))
                return false;
    } else {
        error = ExpectedGot("a mask number, a layer name or a list of layer names", j);
        return false;
    }
    out = bits;
    return true;
}

bool FieldTraits<float>::FromJson(const nlohmann::json& j, float& out, FieldReadContext&, std::string& error)
{
    return ReadFiniteFloat(j, out, error);
}

bool FieldTraits<double>::FromJson(const nlohmann::json& j, double& out, FieldReadContext&, std::string& error)
{
    return ReadFiniteDouble(j, out, error);
}

bool FieldTraits<std::string>::FromJson(const nlohmann::json& j, std::string& out, FieldReadContext&,
                                        std::string& error)
{
    if (!j.is_string()) {
        error = ExpectedGot("a string", j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

namespace {
// An array of `min`..`max` finite float-range numbers into `out`. False when it is not one,
// with `error` saying what `shape` was expected, or which item ("[1]: ...") is no such number.
bool ReadFloats(const nlohmann::json& j, size_t min, size_t max, float* out, std::string_view shape, std::string& error)
{
    if (!j.is_array() || j.size() < min || j.size() > max) {
        error = ExpectedGot(shape, j);
        return false;
    }
    // Runs over the items present, not up to `max`, so slots past a short array keep what the
    // caller put there. That is how an omitted z or alpha gets its default.
    for (size_t i = 0; i < j.size(); ++i) {
        std::string why;
        if (!ReadFiniteFloat(j[i], out[i], why)) {
            error = "[" + std::to_string(i) + "]: " + why;
            return false;
        }
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes exactly "#rrggbb" or "#rrggbbaa", in either letter case. It gives no reason on failure, so
// the caller has to fill in the error.
bool ReadHexColor(const std::string& text, Color& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and nine give four, so without an alpha pair channels[3]
    // stays 1, opaque.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        // Dividing by 255 maps ff to exactly 1: "#ff8000" becomes 1, about 0.502, 0.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}
} // namespace

bool FieldTraits<Vector2>::FromJson(const nlohmann::json& j, Vector2& out, FieldReadContext&, std::string& error)
{
    float v[2] = {};
    if (!ReadFloats(j, 2, 2, v, "[x, y]", error)) {
        return false;
    }
    out = Vector2{v[0], v[1]};
    return true;
}

bool FieldTraits<Vector3>::FromJson(const nlohmann::json& j, Vector3& out, FieldReadContext&, std::string& error)
{
    float v[3] = {};
    // Two numbers are enough: [1, 2] reads as (1, 2, 0), with z coming from the zeroed array.
    if (!ReadFloats(j, 2, 3, v, "[x, y, z]", error)) {
        return false;
    }
    out = Vector3{v[0], v[1], v[2]};
    return true;
}

bool FieldTraits<Quaternion>::FromJson(const nlohmann::json& j, Quaternion& out, FieldReadContext&, std::string& error)
{
    float v[3] = {};
    if (!ReadFloats(j, 3, 3, v, "euler angles [x, y, z]", error)) {
        return false;
    }
    out = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

// Writes the three-angle form that FromJson reads. The angles are worked out from the rotation, so
// they can differ from the ones in the file while describing the same rotation.
nlohmann::json FieldTraits<Quaternion>::ToJson(const Quaternion& v, FieldWriteContext&)
{
    const Vector3 e = v.eulerAngles();
    return {e.x, e.y, e.z};
}

bool FieldTraits<Color>::FromJson(const nlohmann::json& j, Color& out, FieldReadContext&, std::string& error)
{
    constexpr std::string_view shape = "[r, g, b, a] or \"#rrggbb[aa]\"";
    if (j.is_string()) {
        if (ReadHexColor(j.get<std::string>(), out))
            return true;
        error = ExpectedGot(shape, j);
        return false;
    }
    // Alpha is preset to 1 for three-item arrays. Unlike hex strings, array items are taken as
    // they are, with no division by 255.
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, 3, 4, v, shape, error))
        return false;
    out = Color{v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldTraits<Rect>::FromJson(const nlohmann::json& j, Rect& out, FieldReadContext&, std::string& error)
{
    float v[4] = {};
    if (!ReadFloats(j, 4, 4, v, "[x, y, width, height]", error)) {
        return false;
    }
    out = Rect{v[0], v[1], v[2], v[3]};
    return true;
}

// Gives `fallback` for a type the registry does not know, so a name can be shown either way.
std::string RegisteredTypeName(std::type_index type, std::string_view fallback)
{
    const TypeInfo* info = TypeRegistry::Find(type);
    return info ? info->name : std::string(fallback);
}

std::string EnumTypeName(std::type_index type)
{
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    return info ? info->name : "unregistered enum";
}

bool ReadEnumValue(std::type_index type, const nlohmann::json& j, int64_t& out, std::string& error)
{
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    if (!info) {
        error = "the field's enum type is not registered";
        return false;
    }
    // Only names are accepted. A number, or a string that is no registered name, drops to the
    // error below, which lists the valid names.
    if (j.is_string()) {
        if (const int64_t* value = info->ValueOf(j.get_ref<const std::string&>())) {
            out = *value;
            return true;
        }
    }
    error = "expected one of " + info->JoinedNames() + " (" + info->name + "), got " + DescribeJson(j);
    return false;
}

nlohmann::json WriteEnumValue(std::type_index type, int64_t value)
{
    if (const EnumInfo* info = TypeRegistry::FindEnum(type))
        if (const std::string* name = info->NameOf(value))
            return *name;
    // Reached when the enum is unregistered or the value has no name; the plain number is written
    // instead of failing.
    return value;
}

// JSON null ends in the error here, so a caller that allows null must test for it before calling.
GameObject* ResolveReferencedObject(const nlohmann::json& j, FieldReadContext& ctx, std::string& error)
{
    if (j.is_object()) {
        auto ref = j.find("ref");
        // A string "ref" decides the result even if "asset" is present too: when its lookup fails,
        // "asset" is not tried.
        if (ref != j.end() && ref->is_string())
            return ctx.FindObject(ref->get_ref<const std::string&>(), error);
        auto asset = j.find("asset");
        if (asset != j.end() && asset->is_string())
            return ctx.LoadTemplate(asset->get_ref<const std::string&>(), error);
    }
    error = ExpectedGot("null, {\"ref\": \"Path/In/Template\"} or {\"asset\": \"Resource/Path\"}", j);
    return nullptr;
}

// Returns the first component, in the object's order, that `accepts` takes and that matches the
// optional "component" name. The object keeps ownership of the returned pointer.
Component* ResolveReferencedComponent(GameObject& object, const nlohmann::json& j, bool (*accepts)(Component*),
                                      std::string& error)
{
    std::string wanted;
    if (auto it = j.find("component"); it != j.end()) {
        if (!it->is_string()) {
            error = "\"component\": " + ExpectedGot("a class name", *it);
            return nullptr;
        }
        wanted = it->get<std::string>();
    }
    for (const auto& c : object.components()) {
        if (!accepts(c.get()))
            continue;
        // The name narrows the choice but cannot override `accepts`: a component with the wanted
        // name that `accepts` refuses is skipped, and the error then says the object has none.
        if (wanted.empty() || wanted == c->TypeName())
            return c.get();
    }
    error = "object '" + object.name + "' has no " + (wanted.empty() ? "component of the field's type" : wanted);
    return nullptr;
}

} // namespace engine

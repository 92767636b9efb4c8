// libFuzzer entry for the template loader: any bytes are read as a template file, the
// result (if any) is copied into the scene, every field is written back to JSON, and both
// are destroyed. Nothing may crash, leak, overflow the stack or trip a sanitizer.
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using namespace engine;

enum class Kind { A, B, C };

// Carries one field for each kind of value the loader is to be tried on: scalars, math types, an
// enum, nested lists and references, including ones to its own type. A new field also needs a
// Field line in Harness to be reachable from a template.
class FuzzPart final : public MonoBehaviour
{
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double exact = 0.0;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Quaternion rotation;
    Color tint;
    Rect area;
    Kind kind = Kind::A;
    std::vector<int> numbers;
    std::vector<std::vector<float>> grid;
    Ref<GameObject> object;
    Ref<Transform> anchor;
    Ref<FuzzPart> other;
    std::vector<Ref<FuzzPart>> others;
};

struct Harness
{
    // `runtime` is a member with an initializer, so it is already built when this body registers
    // the types.
    Harness()
    {
        Debug::SetConsoleEnabled(false);
        TypeRegistry::RegisterEnum<Kind>("FuzzKind", {{"A", Kind::A}, {"B", Kind::B}, {"C", Kind::C}});
        TypeRegistry::Register<FuzzPart>("FuzzPart")
            .Field("flag", &FuzzPart::flag)
            .Field("count", &FuzzPart::count)
            .Field("speed", &FuzzPart::speed)
            .Field("exact", &FuzzPart::exact)
            .Field("label", &FuzzPart::label)
            .Field("v2", &FuzzPart::v2)
            .Field("v3", &FuzzPart::v3)
            .Field("rotation", &FuzzPart::rotation)
            .Field("tint", &FuzzPart::tint)
            .Field("area", &FuzzPart::area)
            .Field("kind", &FuzzPart::kind)
            .Field("numbers", &FuzzPart::numbers)
            .Field("grid", &FuzzPart::grid)
            .Field("object", &FuzzPart::object)
            .Field("anchor", &FuzzPart::anchor)
            .Field("other", &FuzzPart::other)
            .Field("others", &FuzzPart::others);
        // Template references by path find nothing: the fuzzer never reads the disk's content.
        Resources::SetContentRoot("/nonexistent/tumbla-fuzz-content");
    }

    Runtime runtime{std::make_unique<ManualClock>()};
};

void WriteAll(GameObject& object)
{
    // The written values are thrown away; what counts is that each field's writer runs on whatever
    // the input left in the object.
    NullWriteContext ctx;
    for (const auto& owned : object.components()) {
        const Component& component = *owned;
        // typeid on the reference gives the component's dynamic type. The writers take an untyped
        // pointer, so the dynamic_cast to void supplies the address of that same most derived
        // object, not of its Component base.
        if (const TypeInfo* info = TypeRegistry::Find(typeid(component)))
            for (const FieldInfo& field : info->AllFields())
                (void)field.write(dynamic_cast<const void*>(&component), ctx);
    }
    // Recurses once per level of the tree, so stack use grows with the depth of the loaded
    // template.
    for (Transform* child : object.transform().children())
        WriteAll(child->gameObject());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and shared by all later ones, so the types are registered once per
    // process.
    static Harness harness;
    ContentErrors errors;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameObject* root = TemplateLoader::Load(text, "Fuzz/Input", errors);
    // The messages are built only to run the formatting on text taken from the input.
    for (const ContentError& e : errors)
        (void)e.ToString();
    if (root) {
        WriteAll(*root);
        // The copy is made and destroyed while its source still exists.
        GameObject* copy = Instantiate(root);
        DestroyImmediate(copy);
        DestroyImmediate(root);
    }
    // Runs for refused inputs too, after both trees were handed to DestroyImmediate.
    harness.runtime.Frame();
    return 0;
}

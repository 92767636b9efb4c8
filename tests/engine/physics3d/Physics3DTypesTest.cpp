/*
 * Checks that 3D physics types can be named from content and that materials can be read from JSON.
 * The first test looks up component types by string in the type registry, creates an instance of
 * each and searches its field list for the expected names. The second feeds small JSON objects to
 * the material reader and compares the result, the error text and two fields of the material.
 */
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicMaterialField.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(Physics3DTypes, ContentCanNameEveryComponentAndItsAuthoredFields)
{
    // Registering twice checks that a repeated call does no harm: the lookups below must still
    // succeed.
    engine::RegisterPhysics3DTypes();
    engine::RegisterPhysics3DTypes();
    const struct
    {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"Rigidbody", {"mass", "useGravity", "isKinematic", "constraints", "drag", "angularDrag"}},
        {"BoxCollider", {"enabled", "isTrigger", "center", "size", "dynamicFriction", "bounciness"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"center", "radius", "height", "direction"}},
        {"HingeJoint", {"connectedBody", "anchor", "axis", "useLimits", "useMotor"}},
    };
    for (const auto& c : cases) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(std::string_view(c.type));
        ASSERT_NE(info, nullptr) << c.type;
        ASSERT_TRUE(info->create) << c.type;
        EXPECT_NE(info->create(), nullptr) << c.type;
        const auto& all = info->AllFields();
        // Fields are searched by name, so their order and additional fields don't matter.
        for (const std::string& field : c.fields)
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& f) { return f.name == field; }))
                << c.type << "." << field;
    }
}

namespace {
// Neither lookup finds an object or writes an error, so error text seen in the material test comes
// from reading the material itself.
struct NoObjects final : engine::FieldReadContext
{
    engine::GameObject* FindObject(std::string_view, std::string&) override { return nullptr; }
    engine::GameObject* LoadTemplate(std::string_view, std::string&) override { return nullptr; }
};
} // namespace

TEST(Physics3DTypes, MaterialsAreWrittenWithTheirCombineModes)
{
    using engine::PhysicMaterialCombine;
    const struct
    {
        const char* json;
        bool ok;
        float friction;
        PhysicMaterialCombine combine;
    } cases[] = {
        {R"({"dynamicFriction": 0, "frictionCombine": "Minimum"})", true, 0.0f, PhysicMaterialCombine::Minimum},
        {R"({"bounceCombine": "Maximum"})", true, 0.6f, PhysicMaterialCombine::Average},
        {R"({"frictionCombine": "Lowest"})", false, 0.6f, PhysicMaterialCombine::Average},
        {R"({"dynamicFriction": "slippery"})", false, 0.6f, PhysicMaterialCombine::Average},
        {R"({"grip": 1})", false, 0.6f, PhysicMaterialCombine::Average},
    };
    // Each case starts from a fresh material, so 0.6 and Average are the defaults expected to
    // remain when a key is left out or the read fails.
    for (const auto& c : cases) {
        engine::PhysicMaterial m;
        NoObjects ctx;
        std::string error;
        EXPECT_EQ(engine::FieldTraits<engine::PhysicMaterial>::FromJson(nlohmann::json::parse(c.json), m, ctx, error),
                  c.ok)
            << c.json;
        // Success must leave the error empty and failure must fill it.
        EXPECT_EQ(error.empty(), c.ok) << c.json << ": " << error;
        EXPECT_FLOAT_EQ(m.dynamicFriction, c.friction) << c.json;
        EXPECT_EQ(m.frictionCombine, c.combine) << c.json;
    }
}

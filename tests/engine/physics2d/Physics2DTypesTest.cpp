/*
 * Checks that 2D physics components can be created and filled in by name through the type
 * registry, as content does. The first test goes over a table of type and field names; the second
 * reads JSON values into real components and looks at the result through their getters. Both
 * register the types first, since lookups by name depend on it.
 */
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(Physics2DTypes, ContentCanNameEveryComponentAndItsAuthoredFields)
{
    engine::RegisterPhysics2DTypes();
    engine::RegisterPhysics2DTypes(); // a second call changes nothing
    const struct
    {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"Rigidbody2D", {"bodyType", "mass", "useAutoMass", "gravityScale", "constraints"}},
        {"BoxCollider2D", {"enabled", "isTrigger", "offset", "density", "size"}},
        {"CircleCollider2D", {"isTrigger", "offset", "radius"}},
        {"CapsuleCollider2D", {"size", "direction"}},
        {"PolygonCollider2D", {"isTrigger", "points", "paths"}},
        {"EdgeCollider2D", {"points"}},
        {"TargetJoint2D", {"anchor", "target", "maxForce", "dampingRatio", "frequency", "autoConfigureTarget"}},
        {"HingeJoint2D", {"connectedBody", "anchor", "useLimits", "useMotor", "limits", "motor"}},
        {"LayerCollisionSettings2D", {"ignore"}},
    };
    for (const auto& c : cases) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(std::string_view(c.type));
        ASSERT_NE(info, nullptr) << c.type;
        // These two checks stop the test at once, because the lines after them use info and call
        // create.
        ASSERT_TRUE(info->create) << c.type;
        EXPECT_NE(info->create(), nullptr) << c.type;
        const auto& all = info->AllFields();
        // The table lists only fields that must exist; a type may have more without failing.
        for (const std::string& field : c.fields)
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& f) { return f.name == field; }))
                << c.type << "." << field;
        // Counts instead of searching, so a field that shows up twice fails as well. Rigidbody2D
        // must have no "enabled" field, the other types exactly one.
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& f) { return f.name == "enabled"; }),
                  std::string(c.type) == "Rigidbody2D" ? 0 : 1)
            << c.type;
    }
    EXPECT_NE(engine::TypeRegistry::FindEnum(std::string_view("RigidbodyType2D")), nullptr);
}

namespace {

// Resolves no object or template. The fields read here hold plain numbers and points, so they must
// load without any lookup.
struct NoObjects final : engine::FieldReadContext
{
    engine::GameObject* FindObject(std::string_view, std::string&) override { return nullptr; }
    engine::GameObject* LoadTemplate(std::string_view, std::string&) override { return nullptr; }
};

// Finds the field by name and lets its reader write the JSON value into target. The type must
// already be registered, as info is not tested, and target must point to an object of exactly that
// type, since void* carries no check. An unknown field gives false before read is reached; the
// error text is dropped.
bool ReadField(const char* type, const char* field, void* target, const nlohmann::json& value)
{
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::string_view(type));
    const auto& all = info->AllFields();
    const auto it = std::find_if(all.begin(), all.end(), [&](const auto& f) { return f.name == field; });
    NoObjects context;
    std::string error;
    return it != all.end() && it->read(target, value, context, error);
}

} // namespace

TEST(Physics2DTypes, HingeLimitsAndMotorAndEveryPolygonPathComeFromContent)
{
    engine::RegisterPhysics2DTypes();
    engine::HingeJoint2D hinge;
    // Two-number arrays fill the struct in order: [-30, 45] becomes min -30 and max 45. The JSON
    // integers must convert to float.
    ASSERT_TRUE(ReadField("HingeJoint2D", "limits", &hinge, nlohmann::json::array({-30, 45})));
    ASSERT_TRUE(ReadField("HingeJoint2D", "motor", &hinge, nlohmann::json::array({90, 500})));
    EXPECT_EQ(hinge.limits().min, -30.0f);
    EXPECT_EQ(hinge.limits().max, 45.0f);
    EXPECT_EQ(hinge.motor().motorSpeed, 90.0f);
    EXPECT_EQ(hinge.motor().maxMotorTorque, 500.0f);

    engine::PolygonCollider2D polygon;
    // nlohmann turns a braced list into an object only if its elements are pairs starting with a
    // string. These start with numbers, so the value is an array of four points.
    const nlohmann::json square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_TRUE(ReadField("PolygonCollider2D", "paths", &polygon, nlohmann::json::array({square, square})));
    EXPECT_EQ(polygon.pathCount(), 2);
    // Looks at the second path, which would be missing if only the first one were read.
    EXPECT_EQ(polygon.GetPath(1).size(), 4u);
}

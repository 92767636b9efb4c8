#include "engine/physics2d/Physics2DTypes.h"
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
        {"PolygonCollider2D", {"isTrigger", "points"}},
        {"EdgeCollider2D", {"points"}},
        {"TargetJoint2D", {"anchor", "target", "maxForce", "dampingRatio", "frequency"}},
        {"HingeJoint2D", {"connectedBody", "anchor", "useLimits", "useMotor"}},
    };
    for (const auto& c : cases) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(std::string_view(c.type));
        ASSERT_NE(info, nullptr) << c.type;
        ASSERT_TRUE(info->create) << c.type;
        EXPECT_NE(info->create(), nullptr) << c.type;
        const auto& all = info->AllFields();
        for (const std::string& field : c.fields)
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& f) { return f.name == field; }))
                << c.type << "." << field;
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& f) { return f.name == "enabled"; }),
                  std::string(c.type) == "Rigidbody2D" ? 0 : 1)
            << c.type;
    }
    EXPECT_NE(engine::TypeRegistry::FindEnum(std::string_view("RigidbodyType2D")), nullptr);
}

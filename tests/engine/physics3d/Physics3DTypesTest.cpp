#include "engine/physics3d/Physics3DTypes.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(Physics3DTypes, ContentCanNameEveryComponentAndItsAuthoredFields)
{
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
        for (const std::string& field : c.fields)
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& f) { return f.name == field; }))
                << c.type << "." << field;
    }
}

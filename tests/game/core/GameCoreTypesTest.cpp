/*
 * Registers the game's types and looks each one up by name, as content does. A misspelt or missing
 * registration shows up here under its type and field name.
 */
#include "game/core/GameCoreTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(GameCoreTypes, ContentCanNameEveryComponentAndItsAuthoredFields)
{
    RegisterGameCoreTypes();
    RegisterGameCoreTypes(); // a second call changes nothing
    const struct
    {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"GameData", {"config"}},
        {"ControlPool", {"listPool"}},
        {"ObjectPool", {}},
        {"SoundManager", {"poolTrans"}},
        {"PlayingSound", {"audioSource"}},
        {"VibrationController", {"superShortVibration", "shortVibration", "longVibration"}},
        {"EventDispatcher", {}},
        {"AutoHide", {}},
        {"AutoReleaseFX", {}},
        {"SafeArea", {"Panel", "LastSafeArea"}},
        {"SortingLayerSetter", {"_layerName", "_orderInLayer", "recursive", "waitForRenderer"}},
    };
    for (const auto& c : cases) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(std::string_view(c.type));
        ASSERT_NE(info, nullptr) << c.type;
        // Stops the test before an empty create function would be called on the next line.
        ASSERT_TRUE(info->create) << c.type;
        EXPECT_NE(info->create(), nullptr) << c.type;
        for (const std::string& field : c.fields) {
            const auto& all = info->fields;
            // Only the listed fields must be present; a type may register more, and their order
            // does not matter.
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& f) { return f.name == field; }))
                << c.type << "." << field;
        }
    }
    EXPECT_NE(engine::TypeRegistry::Find(std::string_view("GameConfig")), nullptr);
    // Enums have a lookup of their own, so a type lookup would not prove this registration.
    EXPECT_NE(engine::TypeRegistry::FindEnum(std::string_view("POOL_TYPE")), nullptr);
}

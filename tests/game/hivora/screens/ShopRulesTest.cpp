/*
 * Builds a small shop template in memory, damages it in one way per case, and checks that
 * CheckShopTemplate names the field at fault. No shop is opened here: the check reads the lists
 * and button children as they were authored. The undamaged case comes first and shows that the
 * fixture itself raises no error, so an error in a later case comes from its damage.
 */
#include "game/hivora/HivoraTestScene.h"

#include "game/hivora/screens/ShopManager.h"
#include "game/hivora/screens/ShopRules.h"

#include <gtest/gtest.h>

#include <functional>

using engine::GameObject;

namespace {

// A sound shop template: two skins and two backgrounds, every list and button in place. Each
// case breaks one thing.
struct ShopTemplate
{
    // The lists grow together, so entry i of each belongs to the same skin or background.
    explicit ShopTemplate(testing_support::HeadlessApp& app)
    {
        root = &app.runtime.CreateTemplateObject("Shop", nullptr);
        shop = &root->AddComponent<ShopManager>();
        for (int i = 0; i < 2; ++i) {
            shop->sprLst.push_back(nullptr);
            shop->unknowPlayerSpr.push_back(nullptr);
            shop->buttonLst.emplace_back(Button(app, "Skin", 1));
            shop->bgList.push_back(nullptr);
            // A background button gets three children, and the third, index 2, serves as its lock.
            // A skin button has only one.
            GameObject* bg = Button(app, "Bg", 3);
            shop->buttonBgLst.emplace_back(bg);
            shop->bgLock.emplace_back(&bg->transform().GetChild(2).gameObject());
        }
    }

    // Adds a template object with the given number of children under the shop's root and returns
    // it.
    GameObject* Button(testing_support::HeadlessApp& app, const std::string& name, int children)
    {
        GameObject* button = &app.runtime.CreateTemplateObject(name, &root->transform());
        for (int i = 0; i < children; ++i)
            app.runtime.CreateTemplateObject("Child", &button->transform());
        return button;
    }

    GameObject* root = nullptr;
    ShopManager* shop = nullptr;
};

} // namespace

TEST(HivoraShopRules, TheContentCheckRejectsListsThatDisagree)
{
    const struct
    {
        const char* name;
        std::function<void(ShopTemplate&)> breakIt;
        // The place the error must name; null means that no error is expected.
        const char* field;
    } cases[] = {
        {"sound", [](ShopTemplate&) {}, nullptr},
        {"a skin button short", [](ShopTemplate& t) { t.shop->buttonLst.pop_back(); }, "ShopManager.buttonLst"},
        {"a silhouette short", [](ShopTemplate& t) { t.shop->unknowPlayerSpr.pop_back(); },
         "ShopManager.unknowPlayerSpr"},
        {"a lock short", [](ShopTemplate& t) { t.shop->bgLock.pop_back(); }, "ShopManager.bgLock"},
        {"a background button without its mark", [](ShopTemplate& t) { t.shop->buttonBgLst[1] = t.shop->buttonLst[0]; },
         "ShopManager.buttonBgLst[1]"},
    };
    // Each case gets a fresh template, so the damage never adds up.
    for (const auto& c : cases) {
        HivoraTestScene scene;
        ShopTemplate shop(scene.app);
        c.breakIt(shop);
        engine::ContentErrors errors;
        CheckShopTemplate("Hivora/Screens/Shop", *shop.root, errors);
        if (!c.field) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front().ToString();
            continue;
        }
        // Exactly one error is wanted, so a single fault must not set off further reports. The
        // assert also guards the access to errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].where, c.field) << c.name;
    }
}

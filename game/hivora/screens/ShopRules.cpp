/*
 * Checks every ShopManager found under a template's root for list sizes that disagree and for
 * buttons with too few children, adding an entry to errors for each fault and going on to the
 * next. sprLst and bgList set the expected counts. RegisterShopContentRules hands the check to the
 * engine.
 */
#include "game/hivora/screens/ShopRules.h"

#include "game/hivora/screens/ShopManager.h"

#include "engine/content/CheckContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

void CheckCount(const std::string& file, const GameObject& shop, const char* field, size_t count, size_t expected,
                const char* what, ContentErrors& errors)
{
    // A difference in either direction counts: 7 buttons for 8 skins gives "7 for 8 skins", and 9
    // would be reported as well.
    if (count != expected)
        errors.push_back({file, shop.name, std::string("ShopManager.") + field,
                          std::to_string(count) + " for " + std::to_string(expected) + " " + what});
}

void CheckButtons(const std::string& file, const GameObject& shop, const char* field,
                  const std::vector<Ref<GameObject>>& buttons, int children, ContentErrors& errors)
{
    // A null entry is reported like one with too few children, while extra children pass.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i] || buttons[i]->transform().childCount() < children)
            errors.push_back({file, shop.name, std::string("ShopManager.") + field + "[" + std::to_string(i) + "]",
                              "needs " + std::to_string(children) + " children"});
}

void CheckShop(const std::string& file, const ShopManager& shop, ContentErrors& errors)
{
    const GameObject& object = shop.gameObject();
    const size_t skins = shop.sprLst.size();
    const size_t bgs = shop.bgList.size();
    CheckCount(file, object, "buttonLst", shop.buttonLst.size(), skins, "skins", errors);
    CheckCount(file, object, "unknowPlayerSpr", shop.unknowPlayerSpr.size(), skins, "skins", errors);
    CheckCount(file, object, "buttonBgLst", shop.buttonBgLst.size(), bgs, "backgrounds", errors);
    CheckCount(file, object, "bgLock", shop.bgLock.size(), bgs, "backgrounds", errors);
    // ShopManager draws the skin in child 0; for a background it uses children 0 to 2 for picture,
    // frame and lock mark.
    CheckButtons(file, object, "buttonLst", shop.buttonLst, 1, errors);
    CheckButtons(file, object, "buttonBgLst", shop.buttonBgLst, 3, errors);
}

} // namespace

void CheckShopTemplate(const std::string& path, const GameObject& root, ContentErrors& errors)
{
    for (const ShopManager* shop : root.GetComponentsInChildren<ShopManager>(true))
        CheckShop(path, *shop, errors);
}

void RegisterShopContentRules()
{
    AddTemplateCheck(&CheckShopTemplate);
}

/*
 * Picks the next locked skin, shows its picture and grants it after a rewarded advertisement. Show
 * does the search, GetSkinProcess adds the skin, and refusal, success and an empty search all
 * leave through ClickBtnClose. mAsking blocks both buttons while an advertisement is being asked
 * for.
 */
#include "game/tumbla/screens/RewardScreen.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/core/CONFIG.h"
#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/UIManager.h"
#include "game/tumbla/screens/Wardrobe.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <algorithm>

using namespace engine;

std::string RewardScreen::SkinSpritePath(int skinId)
{
    return "Img/" + std::to_string(skinId);
}

void RewardScreen::Awake()
{
    OnClick(btnGetAds, *this, &RewardScreen::ClickButtonGetAds);
    OnClick(btnNoThank, *this, &RewardScreen::ClickButtonNoThank);
}

void RewardScreen::Show()
{
    BaseScreen::Show();
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->Play("Unlock");
    mAsking = false;
    int s = Wardrobe::SkinUnlock();
    const std::vector<int> locked = Wardrobe::Locked();
    if (locked.empty())
        return ClickBtnClose();
    // Walks the ids upward and wraps to 2 after TOTAL_SKIN. With 10 skins, only 3 locked and a
    // start at 9, it tries 9, 10, 2, 3 and stores 4 for next time. A stored 11 is not locked, so
    // it simply wraps; the try limit ends the loop if no id matches.
    for (int tries = 0; tries < SEARCH_TRIES; ++tries) {
        if (std::find(locked.begin(), locked.end(), s) != locked.end()) {
            skinId = s;
            Tumbla::Data::SetCurrentSkinUnlock(s + 1);
            Trace::Emit("skin", {{"id", s}, {"offered", true}});
            const std::shared_ptr<Sprite> sprite = Sprite::Load(SkinSpritePath(s));
            for (const Ref<Image>& dot : listDot)
                if (dot)
                    dot->sprite = sprite;
            return;
        }
        if (++s >= CONFIG::TOTAL_SKIN + 1)
            s = 2;
    }
    ClickBtnClose();
}

void RewardScreen::ClickButtonGetAds()
{
    if (mAsking)
        return;
    PlayUiClick();
    // The last callback clears this so the buttons answer again; after a grant the screen closes,
    // and the next Show resets it.
    mAsking = true;
    ScreenAds::Rewarded<RewardScreen>(
        *this, "skin", [](RewardScreen& reward) { reward.GetSkinProcess(); },
        [](RewardScreen& reward) { reward.mAsking = false; });
}

void RewardScreen::ClickButtonNoThank()
{
    if (mAsking)
        return;
    PlayUiClick();
    ClickBtnClose();
}

void RewardScreen::GetSkinProcess()
{
    Wardrobe::Add(skinId);
    ClickBtnClose();
}

void RewardScreen::ClickBtnClose()
{
    Hide();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->BackToWin();
    ScreenAds::ShowMrec(true);
}

/*
 * Wires the slot's Button to SelectedLevel, which each concrete slot supplies, and draws the open
 * or locked look. Show stores the index in `level`, so calling it again moves the same slot to
 * another level.
 */
#include "game/hivora/screens/LevelSlot.h"

#include "game/hivora/screens/ScreenClicks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

void LevelSlot::Awake()
{
    OnClick(Ref<Button>(GetComponent<Button>()), *this, &LevelSlot::SelectedLevel);
}

void LevelSlot::Show(int index, bool isUnlock, const std::string& label)
{
    level = index;
    if (levelNumTxt) {
        levelNumTxt->text = label;
        levelNumTxt->gameObject().SetActive(isUnlock);
    }
    if (Button* button = GetComponent<Button>())
        button->SetInteractable(isUnlock);
    if (avatar)
        avatar->sprite = isUnlock ? unLockLvImg : lockLvImg;
}

#include "game/hivora/screens/LevelFindingModeButton.h"

#include "game/hivora/screens/LevelFindingModeSelect.h"
#include "game/hivora/screens/ScreenClicks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

void LevelFindingModeButton::Awake()
{
    OnClick(Ref<Button>(GetComponent<Button>()), *this, &LevelFindingModeButton::SelectedLevel);
}

void LevelFindingModeButton::Init(LevelFindingModeSelect* owner, int index, bool isUnlock, bool isPass)
{
    levelSelect = owner;
    level = index;
    if (levelNumTxt) {
        levelNumTxt->text = "LV" + std::to_string(index + 1);
        levelNumTxt->gameObject().SetActive(isUnlock);
    }
    if (Button* button = GetComponent<Button>())
        button->SetInteractable(isUnlock);
    if (avatar)
        avatar->sprite = isUnlock ? unLockLvImg : lockLvImg;
    if (tick)
        tick->SetActive(isUnlock && isPass);
}

void LevelFindingModeButton::SelectedLevel()
{
    ButtonClickSound();
}

#include "game/hivora/screens/CoinLabel.h"

#include "game/hivora/flow/Data.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

void CoinLabel::OnEnable()
{
    mShown.reset();
    Update();
}

void CoinLabel::Update()
{
    const int balance = PlayerPrefs::GetInt(Hivora::Data::GAME_COIN, 0);
    if (mShown == balance || !label)
        return;
    mShown = balance;
    label->text = std::to_string(balance);
}

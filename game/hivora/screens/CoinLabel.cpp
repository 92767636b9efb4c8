/*
 * Shortens the saved coin balance to label text and rewrites the label only when the balance has
 * changed.
 */
#include "game/hivora/screens/CoinLabel.h"

#include "game/hivora/flow/Data.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

std::string CoinLabel::Format(int balance)
{
    if (balance < 100000)
        return std::to_string(balance);
    // Integer division drops the rest, so 999999 becomes 999K and 1999999 becomes 1M.
    if (balance < 1000000)
        return std::to_string(balance / 1000) + "K";
    if (balance < 1000000000)
        return std::to_string(balance / 1000000) + "M";
    return std::to_string(balance / 1000000000) + "B";
}

void CoinLabel::OnEnable()
{
    // An empty value equals no balance, so even 0 is written after enabling.
    mShown.reset();
    Update();
}

void CoinLabel::Update()
{
    const int balance = PlayerPrefs::GetInt(Hivora::Data::GAME_COIN, 0);
    if (mShown == balance || !label)
        return;
    mShown = balance;
    label->text = Format(balance);
}

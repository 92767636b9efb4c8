/*
 * Changes the stored coin count and keeps the pending record of a won level beside it.
 * RecordWinAndAdvance writes the record, and either Collect or CreditPending pays through Add and
 * deletes it.
 */
#include "game/tumbla/screens/Coins.h"

#include "game/core/TumblaData.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <limits>

using engine::PlayerPrefs;

namespace Coins {

void Add(int amount, const std::string& reason)
{
    const int before = Tumbla::Data::GetMoney();
    // Summed in 64 bits, so the clamp sees the true value: 300 coins with an amount of -500 give
    // 0, and a sum past the int maximum stops there.
    const long long sum = static_cast<long long>(before) + amount;
    const int after = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    Tumbla::Data::SetMoney(after);
    engine::Trace::Emit("coins", {{"before", before}, {"after", after}, {"reason", reason}});
}

void RecordWinAndAdvance(int amount)
{
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt(KEY_PENDING, amount);
    Tumbla::GameManager::NextLevel();
}

void Collect(int amount, const std::string& reason)
{
    PlayerPrefs::Batch batch;
    Add(amount, reason);
    PlayerPrefs::DeleteKey(KEY_PENDING);
}

int Pending()
{
    // A negative record counts as 0, so paying it cannot take coins away.
    return std::max(0, PlayerPrefs::GetInt(KEY_PENDING, 0));
}

bool CreditPending()
{
    // Tests the key, not the amount: a record of 0 is also cleared and returns true.
    if (!PlayerPrefs::HasKey(KEY_PENDING))
        return false;
    const int amount = Pending();
    engine::Debug::Logf("Coins: {} coins of a win not collected last time are paid now", amount);
    PlayerPrefs::Batch batch;
    Add(amount, "pending");
    PlayerPrefs::DeleteKey(KEY_PENDING);
    return true;
}

} // namespace Coins

#pragma once

#include <string>

// Every change of the coin count goes through here and is traced ("coins" {before, after,
// reason}). The coins of a won level are never lost: the win writes a pending record together
// with the level advance (one store batch), the collect pays and clears it together, and a
// record left behind by a run that ended on the win screen is paid at the next start.
namespace Coins {

static constexpr const char* KEY_PENDING = "WM_PENDING_COINS";

void Add(int amount, const std::string& reason);
// Writes the level's plain coins as pending, in the same batch as the level advance.
void RecordWinAndAdvance(int amount);
// Pays `amount` (the plain or doubled coins) and clears the pending record, in one batch.
void Collect(int amount, const std::string& reason);
// Pays a pending record left by an earlier run; false when there was none.
bool CreditPending();
int Pending();

} // namespace Coins

#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string_view>

// A thin facade over the Hivora preference keys for coins and the chosen skin. The first one
// created is Instance; it writes "game_coin" = 0 when the key is missing.
class DataManager final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<DataManager> Instance;

    static int GetCoin();
    static void UpdateCoin(int value);
    // Logs the key; whether the store holds it.
    static bool DidHaveKey(std::string_view key);
    static void SetSkin(int skin);
    static int GetSkin();

protected:
    void Awake() override;
    void OnDestroy() override;
};

#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The hint and tutorial overlay of a level, as the level flow calls it. A level may have none
// (callers check Instance); the animated hand and the click prompt come with the screens.
class HintView final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<HintView> Instance;

    // Hides the hint; isImmediate chooses between a cut and the fade-out the overlay will have.
    void Hide(bool isImmediate)
    {
        static_cast<void>(isImmediate);
        mHidden = true;
    }
    // Prompts the player to tap the level's switchable items.
    void ShowClick() {}

    bool IsHidden() const { return mHidden; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override
    {
        if (Instance.Get() == this)
            Instance = nullptr;
    }

private:
    bool mHidden = false;
};

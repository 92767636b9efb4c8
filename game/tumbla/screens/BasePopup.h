#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

// A popup of the Tumbla mode (shop, settings, command, rating). While it is open the game is
// paused and no stroke can start: the popup holds its own reason in the PlayGate, cleared when it
// closes or goes away with its scene, so another popup or dialog still open keeps the pause.
// Its scale pops in and out on real time. Escape (the back key) closes the popup on top.
class BasePopup : public engine::MonoBehaviour
{
public:
    virtual void Show();
    virtual void Hide();

    // Open, or closing and not yet gone.
    bool IsOpen() const { return mOpen; }

    static constexpr float POP_TIME = 0.3f;

protected:
    void OnDisable() override;

    // The reason this popup holds in the PlayGate, and its name in the trace.
    virtual std::string PopupName() const;

private:
    void Release();

    bool mOpen = false;
    int mBackKey = 0;
};

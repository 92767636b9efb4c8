/*
 * Compares the saved background index with the last one handled and swaps the sprite only on a
 * change.
 */
#include "game/hivora/screens/BackgroundView.h"

#include "game/hivora/flow/Data.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Log.h"

using namespace engine;

void BackgroundView::OnEnable()
{
    // No valid index is -1, so enabling sets the picture again.
    mShown = -1;
    Update();
}

void BackgroundView::Update()
{
    const int chosen = PlayerPrefs::GetInt(Hivora::Data::GAME_BG, 0);
    if (chosen != mShown)
        Show(chosen);
}

void BackgroundView::Show(int index)
{
    // The raw pick is stored before the range check, so a pick of 9 in a list of 5 warns once and
    // not every frame.
    mShown = index;
    if (!view || bgList.empty())
        return;
    if (index < 0 || index >= static_cast<int>(bgList.size())) {
        Debug::LogWarningf("BackgroundView '{}': no background {}; showing the first", gameObject().name, index);
        index = 0;
    }
    view->sprite = bgList[static_cast<size_t>(index)];
}

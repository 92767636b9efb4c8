/*
 * Shows the outcome of a level. Init switches the win and lose panels and then starts one of two
 * paths: WinAnim pops the panel in and hands over to the IE_Star routine, while LoseAnim informs
 * the Tumbla UI and starts the lose screen. Stars are lit by switching on each slot's first child.
 */
#include "game/hivora/screens/ResultUIMananger.h"

#include "game/hivora/screens/SoundController.h"

#include "game/tumbla/screens/LoseScreen.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace {

// Null for a missing slot or one without children; callers skip such a slot.
GameObject* LitStar(const Ref<GameObject>& slot)
{
    if (!slot || slot->transform().childCount() == 0)
        return nullptr;
    return &slot->transform().GetChild(0).gameObject();
}

// Scale to `peak` over `up` seconds, then back to `rest` over `down`.
Sequence Swell(Transform& transform, float peak, float up, float rest, float down)
{
    return DOTween::Sequence().Append(DOScale(transform, peak, up)).Append(DOScale(transform, rest, down));
}

} // namespace

void ResultUIMananger::OnEnable()
{
    SoundController::StopSoundEffect();
}

void ResultUIMananger::Init(bool isWin, int star)
{
    Trace::Emit("result_panel", {{"win", isWin}, {"stars", star}});
    if (winPanel)
        winPanel->SetActive(isWin);
    if (losePanel)
        losePanel->SetActive(!isWin);
    if (isWin)
        WinAnim(star);
    else
        LoseAnim();
}

void ResultUIMananger::WinAnim(int star)
{
    // Stars lit by an earlier win are put out here, before the pop-in, so the new count starts
    // from none.
    for (const auto& slot : starsObj)
        if (GameObject* lit = LitStar(slot))
            lit->SetActive(false);
    if (!winPanel)
        return;
    Transform& panel = winPanel->transform();
    panel.SetLocalScale(Vector3::one() * 0.5f);
    DOKill(panel);
    Swell(panel, 1.1f, 0.25f, 1.0f, 0.1f).SetTarget(panel).OnComplete([self = Ref<ResultUIMananger>(this), star] {
        ResultUIMananger* result = self.Get();
        // The panel can be hidden during the 0.35 s pop-in, so its state is checked again before
        // the routine starts.
        if (result && result->gameObject().activeInHierarchy())
            result->StartCoroutine(result->IE_Star(star));
    });
}

Routine ResultUIMananger::IE_Star(int star)
{
    // Bounded by the slots as well: a count of 5 with 3 slots lights 3. A slot with no lit star
    // still takes its sound and its interval.
    for (int i = 0; i < star && i < static_cast<int>(starsObj.size()); ++i) {
        if (SoundController* sound = SoundController::Instance.Get())
            SoundController::PlaySoundEffect(sound->GetStar);
        if (GameObject* lit = LitStar(starsObj[static_cast<size_t>(i)])) {
            lit->SetActive(true);
            lit->transform().SetLocalScale(Vector3::one());
            // The swell lasts 0.4 s, less than the 0.7 s interval, so one star settles before the
            // next begins.
            Swell(lit->transform(), 1.8f, 0.3f, 1.0f, 0.1f).SetTarget(lit->transform());
        }
        Trace::Emit("result_star", {{"index", i}});
        co_await WaitForSeconds{STAR_INTERVAL};
    }
}

void ResultUIMananger::LoseAnim()
{
    // The UI is told of the loss first, whether or not the panel carries a lose screen.
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnLose();
    LoseScreen* lose = losePanel ? losePanel->GetComponent<LoseScreen>() : nullptr;
    if (lose)
        lose->Show();
    else
        Debug::LogWarning("ResultUIMananger: no lose screen on the lose panel; the level waits for a replay tap");
}

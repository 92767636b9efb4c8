/*
 * Opens and closes a popup around a pause reason, a back key subscription and a scale tween. Show
 * takes all three; Hide drops the key and shrinks the popup, and the end of that tween deactivates
 * the object. OnDisable then runs Release, which gives back the pause and the mark, so mOpen stays
 * true while the popup is closing.
 */
#include "game/tumbla/screens/BasePopup.h"

#include "game/core/PlayGate.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/BackKey.h"
#include "engine/services/Trace.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

std::string BasePopup::PopupName() const
{
    return name();
}

void BasePopup::Show()
{
    const std::string name = PopupName();
    PlayGate::Pause("popup:" + name, true);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowMark();
    mOpen = true;
    // A second Show on an open popup keeps its one subscription; a Show during closing subscribes
    // anew, because Hide has zeroed the handle.
    if (mBackKey == 0) {
        const Ref<BasePopup> self = this;
        mBackKey = BackKey::Subscribe([self] {
            if (self && self->IsOpen())
                self->Hide();
        });
    }
    Trace::Emit("screen", {{"code", name}, {"show", true}});
    Transform& t = transform();
    // A closing tween still running would deactivate the popup at its end, so it is killed before
    // the popup opens again.
    DOKill(t);
    t.SetLocalScale(Vector3::zero());
    gameObject().SetActive(true);
    const Ref<BasePopup> self = this;
    DOScale(t, 1.1f, POP_TIME).SetUpdate(true).OnComplete([self] {
        if (self)
            DOScale(self->transform(), 1.0f, 0.1f).SetUpdate(true);
    });
}

void BasePopup::Hide()
{
    if (!mOpen)
        return;
    Trace::Emit("screen", {{"code", PopupName()}, {"show", false}});
    if (mBackKey != 0) {
        BackKey::Unsubscribe(mBackKey);
        mBackKey = 0;
    }
    Transform& t = transform();
    DOKill(t);
    const Ref<BasePopup> self = this;
    DOScale(t, 0.0f, POP_TIME).SetUpdate(true).OnComplete([self] {
        if (self)
            self->gameObject().SetActive(false);
    });
}

void BasePopup::OnDisable()
{
    Release();
}

// The pause and the mark go with the popup, however it goes (closed, deactivated, destroyed).
void BasePopup::Release()
{
    // The object can be disabled without Hide, so the key may still be held here.
    if (mBackKey != 0) {
        BackKey::Unsubscribe(mBackKey);
        mBackKey = 0;
    }
    if (!mOpen)
        return;
    mOpen = false;
    // PopupName must return the same text as it did in Show, or the reason set there stays in the
    // gate.
    PlayGate::Pause("popup:" + PopupName(), false);
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->CheckPopupShow())
        ui->HideMark();
}

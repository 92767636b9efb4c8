/*
 * Runs two asynchronous steps, the consent information update and then the form, each racing a
 * real-time timeout. mInfoPending and mFormOpen settle the races: whichever side finds its flag
 * set clears it and acts, and the other side then does nothing. InitConsent supplies the
 * continuation and the pause and resume functions; the game is paused during the form step alone.
 */
#include "game/sdk/ConsentManager.h"

#include "game/sdk/QV_Utils.h"
#include "game/sdk/SdkServices.h"

#include "platform/consent/ConsentService.h"

#include "engine/core/ObjectApi.h"
#include "engine/services/Trace.h"

namespace QuorvexSDK {

void ConsentManager::Awake()
{
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void ConsentManager::OnDestroy()
{
    // A newer instance that has replaced this one in Awake stays registered.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void ConsentManager::InitConsent(std::function<void()> callback, std::function<void()> pauseFunc,
                                 std::function<void()> resumeFunc)
{
    // The functions are stored before Init runs, because Init calls _callback straight away when
    // there is no service.
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    Init();
}

void ConsentManager::PauseGame()
{
    if (_pauseFunc)
        _pauseFunc();
}

void ConsentManager::ResumeGame()
{
    if (_resumeFunc)
        _resumeFunc();
}

void ConsentManager::Init()
{
    auto consent = SdkServices::Current().consent;
    if (!consent) {
        engine::Debug::LogWarning("ump error: no consent service; advertisements start without consent");
        engine::Trace::Emit("consent", {{"step", "update"}, {"result", "no_service"}});
        if (_callback)
            _callback();
        return;
    }
    platform::ConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    if (_isDebug) {
        request.debugGeographyEea = true;
        request.testDeviceIds = _testDeviceIds;
    }
    // Set before the request goes out, so that an answer given during the call itself would not be
    // taken for a late one.
    mInfoPending = true;
    StartCoroutine(InfoTimeout());
    consent->RequestConsentInfoUpdate(request, [self = engine::Ref<ConsentManager>(this)](auto error) {
        if (self)
            self->OnInfoUpdated(std::move(error));
    });
}

engine::Routine ConsentManager::InfoTimeout()
{
    co_await engine::WaitForSecondsRealtime{INFO_TIMEOUT_SECONDS};
    if (!mInfoPending)
        co_return;
    // A timeout takes the same path as a reported error, so 10 seconds of silence leads to
    // _callback without a form.
    OnInfoUpdated(fmt::format("the consent information did not answer within {} s", INFO_TIMEOUT_SECONDS));
}

void ConsentManager::OnInfoUpdated(std::optional<std::string> error)
{
    if (!mInfoPending) {
        engine::Debug::Log("ump: the consent information answered after its time ran out; ignored");
        return;
    }
    mInfoPending = false;
    engine::Trace::Emit("consent", {{"step", "update"}, {"result", error ? "error" : "ok"}});
    // The game has not been paused yet at this point, so the error path has nothing to resume.
    if (error) {
        engine::Debug::LogWarning("ump error:" + *error);
        if (_callback)
            _callback();
        return;
    }
    PauseGame();
    mFormOpen = true;
    StartCoroutine(FormTimeout());
    SdkServices::Current().consent->LoadAndShowConsentFormIfRequired(
        [self = engine::Ref<ConsentManager>(this)](auto formError) {
            if (self)
                self->OnFormDone(std::move(formError));
        });
}

engine::Routine ConsentManager::FormTimeout()
{
    co_await engine::WaitForSecondsRealtime{FORM_TIMEOUT_SECONDS}; // real time: the game is paused
    if (!mFormOpen)
        co_return;
    // Clearing the flag first makes OnFormDone ignore a late answer. Unlike the information
    // timeout, this one does not run _callback: after 30 seconds of silence the game resumes and
    // mediation is not started from here.
    mFormOpen = false;
    ResumeGame();
    engine::Debug::LogWarning(fmt::format(
        "ump error: the consent form did not answer within {} s; no advertisements this launch", FORM_TIMEOUT_SECONDS));
    engine::Trace::Emit("consent", {{"step", "form"}, {"result", "timeout"}});
}

void ConsentManager::OnFormDone(std::optional<std::string> error)
{
    if (!mFormOpen) {
        engine::Debug::Log("ump: the consent form answered after its time ran out; ignored");
        return;
    }
    mFormOpen = false;
    // Resumes before the result is looked at, so each outcome below leaves the game running.
    ResumeGame();
    auto consent = SdkServices::Current().consent;
    const bool canRequest = consent && consent->CanRequestAds();
    engine::Trace::Emit("consent", {{"step", "form"},
                                    {"result", error        ? "error"
                                               : canRequest ? "ads_allowed"
                                                            : "ads_not_allowed"},
                                    {"consent", consent && consent->HasUserConsent()}});
    if (error) {
        engine::Debug::LogWarning("ump error:" + *error);
        if (_callback)
            _callback();
        return;
    }
    if (canRequest && _callback)
        _callback();
}

} // namespace QuorvexSDK

#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

// A short decorative fill of another loading bar: 0.3, then 0.3 more every 0.1 s of game time,
// five values in all (the image stops at a full bar).
class LoadingScene final : public engine::MonoBehaviour
{
public:
    static constexpr float STEP = 0.3f;
    static constexpr float STEP_SECONDS = 0.1f;
    static constexpr int STEPS = 5;

    engine::Ref<engine::Image> loadingImg; // set in the scene; may be absent

protected:
    void Start() override;

private:
    engine::Routine Fill();
};

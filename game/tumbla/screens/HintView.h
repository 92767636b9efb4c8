#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Animator;
class LineRenderer;
class Transform;
} // namespace engine

enum class HINT_TYPE : int { HINT = 0, TUTORIAL = 1, TUTORIAL_CLICK = 2, TEXT = 3 };
enum class DRAW_TYPE : int { LINE = 0, CIRCLE = 1, NONE = 2 };

// A level's hint: a hand that traces the level's winning stroke through the markers (the
// children of contentPos, in order), leaving a trail, again and again; or a circling gesture;
// or a text. A paid hint (HINT) waits for the hint button; a tutorial plays from the start, and
// TUTORIAL_CLICK also shows a tap hand once the stroke is done. Traced as "hint" {kind}.
class HintView final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<HintView> Instance;

    HINT_TYPE hintType = HINT_TYPE::HINT;
    DRAW_TYPE drawType = DRAW_TYPE::LINE;
    bool isLoop = true;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> handLine;
    engine::Ref<engine::Transform> contentPos;
    engine::Ref<engine::Transform> contentText;
    engine::Ref<engine::Transform> handCircle;
    engine::Ref<engine::Transform> circle;
    engine::Ref<engine::Transform> handClick;
    engine::Ref<engine::Animator> animCircle;
    float speedLine = 3.0f;
    float speedCircle = 1.0f;
    int currentIndex = 0;
    std::vector<engine::Ref<engine::LineRenderer>> listLine;

    void Show();
    void Hide(bool isCheckActive);
    void ShowClick();

    // The marker path one trace follows (the first marker again at the end of a loop), and its
    // length; how long one trace takes is PathLength() / speedLine.
    std::vector<engine::Vector3> PathPoints() const;
    float PathLength() const;
    bool IsTracing() const { return mTracing; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Trace();
    void StopTrace();
    void SetActive(const engine::Ref<engine::Transform>& part, bool active);

    engine::Coroutine mTraceRoutine;
    bool mTracing = false;
};

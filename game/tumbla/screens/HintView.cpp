/*
 * Shows a level's hint as a circle, a text or a hand that traces a path of markers. Start picks
 * the first state from hintType, and Show restarts the display according to drawType. For a path,
 * Show prepares one trail line per marker and starts the Trace coroutine, which moves the hand
 * with a tween; the tween's waypoint callback switches the lines on one by one, and Update
 * stretches the current line to the hand. currentIndex and mTracing connect these parts, and
 * StopTrace ends them together.
 */
#include "game/tumbla/screens/HintView.h"

#include "game/core/GameData.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/animation/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace {

const char* KindName(HINT_TYPE type)
{
    switch (type) {
    case HINT_TYPE::HINT:
        return "HINT";
    case HINT_TYPE::TUTORIAL:
        return "TUTORIAL";
    case HINT_TYPE::TUTORIAL_CLICK:
        return "TUTORIAL_CLICK";
    case HINT_TYPE::TEXT:
        return "TEXT";
    }
    return "?";
}

} // namespace

void HintView::Awake()
{
    Instance = this;
}

void HintView::OnDestroy()
{
    // A newer hint may have taken over Instance and must keep it.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void HintView::SetActive(const Ref<Transform>& part, bool active)
{
    if (part)
        part->gameObject().SetActive(active);
}

void HintView::Start()
{
    switch (hintType) {
    case HINT_TYPE::TUTORIAL:
    case HINT_TYPE::TUTORIAL_CLICK:
        // Tutorials appear by themselves, and the hint button is hidden because there is nothing
        // left to ask for.
        Show();
        if (UIManager* ui = UIManager::Instance.Get())
            ui->HideButtonHint();
        break;
    case HINT_TYPE::TEXT:
        SetActive(circle, false);
        SetActive(handLine, false);
        SetActive(contentText, true);
        break;
    case HINT_TYPE::HINT:
        // A plain hint stays off until Show is called.
        gameObject().SetActive(false);
        break;
    }
    // Runs for each type, after the switch; ShowClick is what brings this hand out.
    SetActive(handClick, false);
}

// Reads the marker positions in child order. A loop repeats the first point at the end: four
// markers give five points and so four segments, against three segments when open.
std::vector<Vector3> HintView::PathPoints() const
{
    std::vector<Vector3> points;
    if (!contentPos)
        return points;
    for (int i = 0; i < contentPos->childCount(); ++i)
        points.push_back(contentPos->GetChild(i).position());
    if (isLoop && !points.empty())
        points.push_back(points.front());
    return points;
}

// Zero for no point or a single one, and also when all markers lie on the same spot.
float HintView::PathLength() const
{
    const std::vector<Vector3> points = PathPoints();
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        total += Vector3::Distance(points[i - 1], points[i]);
    return total;
}

// The tween must go together with the coroutine: its completion callback writes to a local
// variable of Trace, which is gone once the coroutine is stopped.
void HintView::StopTrace()
{
    if (handLine)
        DOKill(*handLine);
    StopAllCoroutines();
    mTraceRoutine = {};
    mTracing = false;
}

void HintView::Show()
{
    // Show can be called while a trace is running; without this two traces would move the same
    // hand and lines.
    StopTrace();
    for (const Ref<LineRenderer>& line : listLine)
        if (line)
            line->gameObject().SetActive(false);
    gameObject().SetActive(true);
    Trace::Emit("hint", {{"kind", KindName(hintType)}});
    if (drawType == DRAW_TYPE::CIRCLE) {
        SetActive(handLine, false);
        SetActive(circle, true);
        if (handCircle && circle) {
            const float sx = circle->localScale().x;
            // Undoes the circle's scale on the hand: a circle at 0.5 gives the hand 2. A scale of
            // 0 falls back to 1 to avoid the division.
            const float inverse = sx != 0.0f ? 1.0f / sx : 1.0f;
            handCircle->SetLocalScale({inverse, inverse, inverse});
        }
        if (animCircle)
            animCircle->speed = speedCircle;
        return;
    }
    if (drawType == DRAW_TYPE::NONE)
        return;
    SetActive(circle, false);
    const int markers = contentPos ? contentPos->childCount() : 0;
    // Checked before the coroutine starts, since the length is later divided by speedLine and a
    // path without length has nothing to follow.
    if (markers == 0 || PathLength() <= 0.0f || speedLine <= 0.0f) {
        Debug::LogError(fmt::format("HintView: '{}' has a hint path of {} markers and length {}; nothing to trace",
                                    gameObject().name, markers, PathLength()));
        SetActive(handLine, false);
        return;
    }
    if (!lineRenderer) {
        Debug::LogError("HintView: no trail line template; the hand traces without a trail");
    } else {
        // The lines are kept between calls and copied just when markers outnumber them. One per
        // marker covers the closing segment of a loop; an open path leaves the last line without a
        // segment.
        while (static_cast<int>(listLine.size()) < markers) {
            GameObject* copy = Instantiate(&lineRenderer->gameObject(), lineRenderer->transform().parent());
            LineRenderer* line = copy ? copy->GetComponent<LineRenderer>() : nullptr;
            if (!line)
                break;
            // Each line is one segment, with its start at index 0 and its moving end at index 1.
            line->SetPositionCount(2);
            listLine.emplace_back(line);
        }
    }
    mTraceRoutine = StartCoroutine(Trace());
}

Routine HintView::Trace()
{
    while (true) {
        mTracing = true;
        // Read anew each round, so markers moved during the wait count in the next one.
        const std::vector<Vector3> points = PathPoints();
        gameObject().SetActive(true);
        for (size_t i = 0; i < listLine.size(); ++i)
            if (LineRenderer* line = listLine[i].Get()) {
                line->gameObject().SetActive(false);
                const Vector3 at = i < points.size() ? points[i] : Vector3::zero();
                // Both ends collapse onto the line's own marker, so a line switched on later does
                // not flash its segment from the round before.
                line->SetPosition(0, at);
                line->SetPosition(1, at);
            }
        if (!handLine || points.size() < 2)
            co_return;
        SetActive(handLine, true);
        handLine->SetPosition(points.front());
        currentIndex = 0;
        if (!listLine.empty() && listLine[0])
            listLine[0]->gameObject().SetActive(true);
        bool arrived = false;
        const Ref<HintView> self = this;
        // Length over speed gives the duration: 6 units at a speed of 3 take 2 s, and linear
        // easing keeps the hand's pace even.
        DOPath(*handLine, points, PathLength() / speedLine)
            .SetEase(Ease::Linear)
            .OnWaypointChange([self, points](int k) {
                if (!self)
                    return;
                self->currentIndex = k;
                if (k < static_cast<int>(self->listLine.size()) && self->listLine[static_cast<size_t>(k)]) {
                    // On reaching waypoint k the previous line is pinned to that exact point,
                    // because Update may have left its end slightly short, and line k starts from
                    // there.
                    if (k > 0 && self->listLine[static_cast<size_t>(k - 1)])
                        self->listLine[static_cast<size_t>(k - 1)]->SetPosition(1, points[static_cast<size_t>(k)]);
                    self->listLine[static_cast<size_t>(k)]->gameObject().SetActive(true);
                }
            })
            .OnComplete([&arrived] { arrived = true; });
        // arrived lives in this coroutine's frame, which stays alive while the tween can still set
        // it.
        co_await WaitUntil{[&arrived] { return arrived; }};
        if (!listLine.empty()) {
            // Finds the line of the final segment: four open markers have 4 lines and 3 segments,
            // giving index 2; the same markers as a loop have 4 and 4, giving index 3.
            const size_t last = std::min(listLine.size(), points.size() - 1) - 1;
            if (listLine[last])
                listLine[last]->SetPosition(1, points.back());
        }
        SetActive(handLine, false);
        // Stops Update from stretching a line during the wait; the finished trail stays visible
        // until the next round resets it.
        mTracing = false;
        co_await WaitForSeconds{GameData::TimeWaitHint()};
    }
}

void HintView::Update()
{
    if (drawType != DRAW_TYPE::LINE || !handLine || !mTracing)
        return;
    // currentIndex comes from the tween's waypoints and can pass the last line, as at the end of a
    // loop.
    if (currentIndex >= 0 && currentIndex < static_cast<int>(listLine.size()))
        if (LineRenderer* line = listLine[static_cast<size_t>(currentIndex)].Get())
            line->SetPosition(1, handLine->position());
}

// A TUTORIAL_CLICK hint hidden without isCheckActive loses its trail and hand but keeps its object
// active, so that ShowClick can still show the clicking hand under it. In the other cases the
// whole object goes off.
void HintView::Hide(bool isCheckActive)
{
    StopTrace();
    if (hintType != HINT_TYPE::TUTORIAL_CLICK || isCheckActive) {
        gameObject().SetActive(false);
        SetActive(contentText, false);
        return;
    }
    for (const Ref<LineRenderer>& line : listLine)
        if (line)
            line->gameObject().SetActive(false);
    SetActive(handLine, false);
}

// Does nothing for the other hint types, so callers need not check the type first.
void HintView::ShowClick()
{
    if (hintType == HINT_TYPE::TUTORIAL_CLICK)
        SetActive(handClick, true);
}

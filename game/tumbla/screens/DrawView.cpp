/*
 * Fits a framed picture to the object's scale once, in Awake. The canvas is detached first, then
 * the picture is resized and the edges are placed from its new size.
 */
#include "game/tumbla/screens/DrawView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void DrawView::Awake()
{
    if (canvas) {
        canvas->transform().SetParent(nullptr, true);
        // Set after detaching, so no parent scale multiplies it.
        canvas->transform().SetLocalScale({0.005f, 0.005f, 0.005f});
        canvas->transform().SetPosition(transform().position());
    }
    if (!img)
        return;
    const Vector3 scale = transform().localScale();
    // A 100 by 50 picture on an object scaled 2 by 1 becomes 200 by 50.
    img->sizeDelta = {img->sizeDelta.x * scale.x, img->sizeDelta.y * scale.y};
    const float w = img->sizeDelta.x;
    const float h = img->sizeDelta.y;
    auto place = [](const Ref<RectTransform>& edge, Vector2 at, Vector2 size) {
        if (edge) {
            edge->anchoredPosition = at;
            edge->sizeDelta = size;
        }
    };
    // With w = 200, left sits at x = -184 and right at 184. In y, up takes the negative offset and
    // down the positive one.
    place(left, {16.0f - w, 0.0f}, {h, 18.0f});
    place(right, {w - 16.0f, 0.0f}, {h, 18.0f});
    place(up, {0.0f, 16.0f - h}, {w, 18.0f});
    place(down, {0.0f, h - 16.0f}, {w, 18.0f});
}

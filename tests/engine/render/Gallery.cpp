/*
 * Loads the gallery scene for the render tests and hands back typed pointers to its parts. Loading
 * registers the component types, installs the scene loader, asks for the scene and runs a frame,
 * after which the parts are looked up by path. A separate step can fill the loaded scene with a
 * repeatable grid of sprites and labels. The pointers do not own anything; the objects belong to
 * the scene.
 */
#include "Gallery.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTypes.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

#include <string>

using namespace engine;

namespace gallery {

namespace {
// The component of the object at `path` ("Canvas/PlayButton"): a root's name, then child names.
template <typename T> T* Part(const std::string& path)
{
    // Without a slash, find gives npos and substr(0, npos) is the whole path, so "Line" is looked
    // up as a root. "Canvas/Faded/Panel" splits into the root "Canvas" and the child path
    // "Faded/Panel".
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* at = root ? &root->transform() : nullptr;
    if (at && slash != std::string::npos)
        at = at->Find(path.substr(slash + 1));
    // A missing root, child or component all end as null here, so a single log line covers the
    // three cases.
    T* part = at ? at->gameObject().GetComponent<T>() : nullptr;
    if (!part)
        Debug::LogErrorf("Gallery: no such part '{}'", path);
    return part;
}

Text& Label(const std::string& name, Transform& parent, const std::string& text, Vector2 position)
{
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = {140.0f, 36.0f};
    auto& label = go.AddComponent<Text>();
    label.text = text;
    label.fontSize = 24;
    label.color = INK;
    label.alignment = TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}
} // namespace

Gallery Load(testing_support::HeadlessApp& app)
{
    RegisterRenderTypes();
    RegisterUiTypes();
    SceneLoader::Install();
    SceneManager::LoadScene("Gallery");
    // The lookups below need the scene's objects, so they must come after this frame.
    app.RunFrames(1);

    Gallery g;
    g.mainCamera = Part<Camera>("Main Camera");
    g.sideCamera = Part<Camera>("Side Camera");
    g.line = Part<LineRenderer>("Line");
    g.front = Part<SpriteRenderer>("Front");
    g.back = Part<SpriteRenderer>("Back");
    g.masked = Part<SpriteRenderer>("Masked");
    g.sideSprite = Part<SpriteRenderer>("Side Sprite");
    g.hiddenFromMain = Part<SpriteRenderer>("Hidden");
    g.sphere = Part<MeshRenderer>("Sphere");
    g.half = Part<Image>("Canvas/Half");
    g.radial = Part<Image>("Canvas/Radial");
    g.title = Part<Text>("Canvas/Title");
    g.button = Part<Button>("Canvas/PlayButton");
    g.toggle = Part<Toggle>("Canvas/SoundToggle");
    g.input = Part<InputField>("Canvas/NameField");
    g.faded = Part<CanvasGroup>("Canvas/Faded");
    g.fadedImage = Part<Image>("Canvas/Faded/Panel");
    // Looked up as a component like the other parts, then turned into its object, with null passed
    // on if the canvas is missing.
    auto* canvas = Part<Canvas>("Canvas");
    g.canvas = canvas ? &canvas->gameObject() : nullptr;
    return g;
}

// Positions, pictures and orders follow from the index alone, so equal counts give equal scenes.
// Sprite 25 lands in column 5, row 1, at (-3.3 + 1.75, -6 + 0.4) = (-1.55, -5.6), with picture 25
// % 5 = 0 and sorting order 25 % 7 = 4.
void AddCrowd(Gallery& g, int sprites, int texts)
{
    static const char* const PICTURES[] = {"Img/Circle", "Img/Star", "Img/Heart", "Img/Coin", "Img/Bubble"};
    for (int i = 0; i < sprites; ++i) {
        const float x = -3.3f + static_cast<float>(i % 20) * 0.35f;
        const float y = -6.0f + static_cast<float>(i / 20) * 0.4f;
        GameObject& go = GameObject::Create("Crowd " + std::to_string(i));
        go.transform().SetPosition({x, y, 0.0f});
        go.transform().SetLocalScale({0.4f, 0.4f, 1.0f});
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.sprite = Sprite::Load(PICTURES[i % 5]);
        sr.sortingOrder = i % 7;
    }
    // The sprites are already in place at this point; without a canvas only the labels are left
    // out.
    if (!g.canvas)
        return;
    for (int i = 0; i < texts; ++i) {
        // Five labels per row, with rows going down: label 7 is in column 2, row 1, at (0, 520).
        const Vector2 at{-300.0f + static_cast<float>(i % 5) * 150.0f, 560.0f - static_cast<float>(i / 5) * 40.0f};
        Label("Crowd Text " + std::to_string(i), g.canvas->transform(), "关卡 " + std::to_string(i + 1), at);
    }
}

} // namespace gallery

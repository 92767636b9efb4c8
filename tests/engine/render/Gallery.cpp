#include "Gallery.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/Canvas.h"

#include <string>

using namespace engine;

namespace gallery {

namespace {
template <typename T> T& Spawn(const std::string& name, Vector3 position, Transform* parent = nullptr)
{
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetPosition(position);
    return go.AddComponent<T>();
}

SpriteRenderer& SpriteAt(const std::string& name, const char* picture, Vector3 position, Color color)
{
    auto& sr = Spawn<SpriteRenderer>(name, position);
    sr.sprite = Sprite::Load(picture);
    sr.color = color;
    return sr;
}

RectTransform& UiObject(const std::string& name, Transform& parent, Vector2 position, Vector2 size)
{
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

Text& Label(const std::string& name, Transform& parent, const std::string& text, int size, Vector2 position,
            Vector2 box)
{
    auto& rt = UiObject(name, parent, position, box);
    auto& label = rt.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = INK;
    label.alignment = TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

void BuildWorld(Gallery& g)
{
    auto& cam = Spawn<Camera>("Main Camera", {0.0f, 0.0f, -10.0f});
    cam.gameObject().tag = "MainCamera";
    cam.orthographicSize = 6.4f;
    cam.backgroundColor = BACKGROUND;
    cam.cullingMask = ~(1 << SIDE_LAYER);
    g.mainCamera = &cam;

    auto& side = Spawn<Camera>("Side Camera", {100.0f, 0.0f, -10.0f});
    side.orthographicSize = 12.8f;
    side.depth = 1.0f;
    side.clearFlags = CameraClearFlags::Depth;
    side.cullingMask = 1 << SIDE_LAYER;
    g.sideCamera = &side;

    auto& line = Spawn<LineRenderer>("Line", Vector3::zero());
    const Vector3 points[] = {{-3.0f, 5.5f, 0.0f}, {-1.0f, 5.5f, 0.0f}, {0.0f, 4.5f, 0.0f}};
    line.SetPositions(points);
    line.SetWidth(0.2f);
    line.SetTint(CORAL);
    g.line = &line;

    SpriteAt("Bubble", "Img/Bubble", {-2.5f, 3.5f, 0.0f}, Color::white());
    SpriteAt("Face", "Img/Face", {-1.0f, 3.5f, 0.0f}, Color::white()).flipX = true;
    g.front = &SpriteAt("Front", "Img/RoundedSquare", {1.0f, 3.5f, 0.0f}, RED);
    g.front->sortingOrder = 2;
    g.back = &SpriteAt("Back", "Img/RoundedSquare", {1.4f, 3.5f, 0.0f}, GREEN);
    g.back->sortingOrder = 1;

    auto& mask = Spawn<SpriteMask>("Mask", {2.8f, 3.5f, 0.0f});
    mask.size = {0.6f, 0.6f};
    g.masked = &SpriteAt("Masked", "Img/RoundedSquare", {2.8f, 3.5f, 0.0f}, MINT);
    g.masked->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    auto& outside = SpriteAt("Outside", "Img/Ring", {2.8f, 3.5f, 0.0f}, INK);
    outside.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    outside.sortingOrder = 3;

    g.sideSprite = &SpriteAt("Side Sprite", "Img/Circle", {101.0f, 0.0f, 0.0f}, SKY);
    g.sideSprite->gameObject().layer = SIDE_LAYER;
    g.hiddenFromMain = &SpriteAt("Hidden", "Img/Circle", {-2.5f, 0.2f, 0.0f}, RED);
    g.hiddenFromMain->gameObject().layer = SIDE_LAYER;

    auto& cube = Spawn<MeshFilter>("Cube", {-2.5f, 1.5f, 0.0f});
    cube.transform().SetEulerAngles({20.0f, 0.0f, 30.0f});
    cube.transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    cube.gameObject().AddComponent<MeshRenderer>().SetMaterial(Material::Create("Butter", BUTTER));

    auto& sphere = Spawn<MeshFilter>("Sphere", {-0.8f, 1.5f, 0.0f});
    sphere.primitive = PrimitiveType::Sphere;
    g.sphere = &sphere.gameObject().AddComponent<MeshRenderer>();
    g.sphere->SetMaterial(Material::Create("Coral", CORAL));

    auto& capsule = Spawn<MeshFilter>("Capsule", {0.8f, 1.5f, 0.0f});
    capsule.primitive = PrimitiveType::Capsule;
    capsule.transform().SetEulerAngles({0.0f, 0.0f, 60.0f});
    capsule.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    capsule.gameObject().AddComponent<MeshRenderer>().SetMaterial(Material::Create("Mint", MINT));

    auto& composed = Spawn<MeshFilter>("Composed", {2.5f, 1.3f, 0.0f});
    composed.parts = {{PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, {}, {1.0f, 0.6f, 0.6f}},
                      {PrimitiveType::Sphere, {0.0f, 0.55f, 0.0f}, {}, {0.6f, 0.6f, 0.6f}}};
    composed.gameObject().AddComponent<MeshRenderer>().SetMaterial(Material::Create("Sky", SKY));
}

void BuildCanvas(Gallery& g)
{
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>().Stretch();
    g.canvas = &root;
    Transform& c = root.transform();

    auto& halfRt = UiObject("Half", c, {-180.0f, -120.0f}, {240.0f, 40.0f});
    g.half = &halfRt.gameObject().AddComponent<Image>();
    g.half->color = CORAL;
    g.half->type = Image::Type::Filled;
    g.half->fillMethod = Image::FillMethod::Horizontal;
    g.half->SetFillAmount(0.5f);

    auto& radialRt = UiObject("Radial", c, {180.0f, -120.0f}, {128.0f, 128.0f});
    g.radial = &radialRt.gameObject().AddComponent<Image>();
    g.radial->sprite = Sprite::Load("Img/Coin");
    g.radial->type = Image::Type::Filled;
    g.radial->SetFillAmount(0.75f);

    g.title = &Label("Title", c, "关卡 1", 56, {0.0f, -240.0f}, {400.0f, 80.0f});

    auto& buttonRt = UiObject("PlayButton", c, {-170.0f, -360.0f}, {256.0f, 112.0f});
    auto& buttonImage = buttonRt.gameObject().AddComponent<Image>();
    buttonImage.sprite = Sprite::Load("Img/Button");
    buttonImage.color = MINT;
    g.button = &buttonRt.gameObject().AddComponent<Button>();
    Label("Label", buttonRt.transform(), "Play", 40, {0.0f, 0.0f}, {256.0f, 112.0f}).color = Color::white();

    auto& toggleRt = UiObject("SoundToggle", c, {170.0f, -360.0f}, {96.0f, 96.0f});
    toggleRt.gameObject().AddComponent<Image>().sprite = Sprite::Load("Img/RoundedSquare");
    g.toggle = &toggleRt.gameObject().AddComponent<Toggle>();
    auto& checkRt = UiObject("Checkmark", toggleRt.transform(), {0.0f, 0.0f}, {80.0f, 80.0f});
    auto& check = checkRt.gameObject().AddComponent<Image>();
    check.sprite = Sprite::Load("Img/Check");
    check.raycastTarget = false;
    g.toggle->graphic = &check;

    auto& fieldRt = UiObject("NameField", c, {0.0f, -480.0f}, {520.0f, 72.0f});
    auto& fieldImage = fieldRt.gameObject().AddComponent<Image>();
    fieldImage.sprite = Sprite::Load("Img/RoundedSquare");
    g.input = &fieldRt.gameObject().AddComponent<InputField>();
    auto& fieldText = Label("Text", fieldRt.transform(), "", 32, {0.0f, 0.0f}, {480.0f, 72.0f});
    fieldText.alignment = TextAnchor::MiddleLeft;
    auto& hint = Label("Placeholder", fieldRt.transform(), "Your name", 32, {0.0f, 0.0f}, {480.0f, 72.0f});
    hint.alignment = TextAnchor::MiddleLeft;
    hint.color = {0.6f, 0.6f, 0.65f, 1.0f};
    g.input->textComponent = &fieldText;
    g.input->placeholder = &hint;

    auto& groupRt = UiObject("Faded", c, {0.0f, -580.0f}, {520.0f, 80.0f});
    g.faded = &groupRt.gameObject().AddComponent<CanvasGroup>();
    g.faded->alpha = 0.4f;
    auto& fadedRt = UiObject("Panel", groupRt.transform(), {0.0f, 0.0f}, {520.0f, 80.0f});
    g.fadedImage = &fadedRt.gameObject().AddComponent<Image>();
    g.fadedImage->color = SKY;
}
} // namespace

Gallery Build()
{
    Gallery g;
    BuildWorld(g);
    BuildCanvas(g);
    return g;
}

void AddCrowd(Gallery& g, int sprites, int texts)
{
    static const char* const PICTURES[] = {"Img/Circle", "Img/Star", "Img/Heart", "Img/Coin", "Img/Bubble"};
    for (int i = 0; i < sprites; ++i) {
        const float x = -3.3f + static_cast<float>(i % 20) * 0.35f;
        const float y = -6.0f + static_cast<float>(i / 20) * 0.4f;
        auto& sr = SpriteAt("Crowd " + std::to_string(i), PICTURES[i % 5], {x, y, 0.0f}, Color::white());
        sr.transform().SetLocalScale({0.4f, 0.4f, 1.0f});
        sr.sortingOrder = i % 7;
    }
    for (int i = 0; i < texts; ++i) {
        const Vector2 at{-300.0f + static_cast<float>(i % 5) * 150.0f, 560.0f - static_cast<float>(i / 5) * 40.0f};
        Label("Crowd Text " + std::to_string(i), g.canvas->transform(), "关卡 " + std::to_string(i + 1), 24, at,
              {140.0f, 36.0f});
    }
}

} // namespace gallery

/*
 * Checks that values written in JSON content reach the fields of render and UI components, and
 * that bad values are reported. The fixture registers the component types, then turns inline JSON
 * into a tree of objects while gathering errors in a list. The tests walk the children in authored
 * order and compare their components with the text. Material files are checked separately by
 * writing small broken files to disk and reading them back.
 */
#include "engine/content/Resources.h"
#include "engine/content/TemplateLoader.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Gives the tests a running app and a loader that collects content errors instead of stopping at
// the first. The types are registered in SetUp because the JSON names components by strings such
// as "SpriteRenderer", which must be known before a template is loaded.
class ContentFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterRenderTypes();
        RegisterUiTypes();
    }
    GameObject* Load(const char* text)
    {
        // Starts from an empty list, so the errors seen after a load belong to that load alone.
        errors.clear();
        return TemplateLoader::Load(text, "Test/Fields", errors);
    }

    testing_support::HeadlessApp app;
    ContentErrors errors;
};

TEST_F(ContentFields, RenderersReadTheirAuthoredFieldsAndAssets)
{
    // The three children cover a sprite, a mesh with its material, and a line. The line's last
    // point has just two numbers, [3, 1], to show that a missing z is read as 0.
    GameObject* root = Load(R"({"name": "World", "children": [
        {"name": "Ball", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "Img/Circle", "color": "#ff8000", "flipX": true, "flipY": true,
            "sortingLayerName": "Default", "sortingOrder": 4, "maskInteraction": "VisibleInsideMask"}}]},
        {"name": "Box", "components": [
            {"type": "MeshFilter", "fields": {"primitive": "Capsule",
                "parts": [{"kind": "Sphere", "center": [0, 0.5, 0], "size": [0.6, 0.6, 0.6]}]}},
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "Materials/Coin"}}]},
        {"name": "Line", "components": [{"type": "LineRenderer", "fields": {
            "startWidth": 0.2, "endWidth": 0.1, "startColor": [1, 0, 0], "endColor": [0, 0, 1, 0.5],
            "useWorldSpace": false, "positions": [[0, 0, 0], [1, 2, 0], [3, 1]]}}]}
    ]})");
    ASSERT_NE(root, nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    auto& children = root->transform().children();
    // An assertion rather than an expectation, because the code below indexes the children and a
    // shorter list would be read out of bounds.
    ASSERT_EQ(children.size(), 3u);

    auto* ball = children[0]->GetComponent<SpriteRenderer>();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->sprite, nullptr);
    EXPECT_EQ(ball->sprite, Sprite::Load("Img/Circle")); // one shared copy of the picture
    // Hex pairs are divided by 255: ff gives 1, 80 is 128 and gives 128 / 255, 00 gives 0. With no
    // alpha pair in the text, alpha is 1.
    EXPECT_EQ(ball->color, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ball->flipX && ball->flipY);
    EXPECT_EQ(ball->sortingOrder, 4);
    EXPECT_EQ(ball->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);

    auto* filter = children[1]->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->primitive, PrimitiveType::Capsule);
    ASSERT_EQ(filter->parts.size(), 1u);
    EXPECT_EQ(filter->parts[0].kind, PrimitiveType::Sphere);
    EXPECT_EQ(filter->parts[0].size, Vector3(0.6f, 0.6f, 0.6f));
    auto* mesh = children[1]->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh->sharedMaterial, nullptr);
    // This colour is not in the JSON above; it comes from the material that "Materials/Coin"
    // names, as does the texture checked next.
    EXPECT_EQ(mesh->sharedMaterial->color, Color(1.0f, 0.88f, 0.54f, 1.0f));
    EXPECT_EQ(mesh->sharedMaterial->mainTexture, Sprite::Load("Img/Coin")->texture());
    // Load hands out a pointer to const while the renderer holds a mutable one, so the cast makes
    // the two comparable. Equal pointers mean the renderer shares the cached material, so a change
    // made through one is seen by every holder.
    EXPECT_EQ(mesh->sharedMaterial, std::const_pointer_cast<Material>(Resources::Load<Material>("Materials/Coin")));

    auto* line = children[2]->GetComponent<LineRenderer>();
    EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
    EXPECT_EQ(line->endColor, Color(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}, {3, 1, 0}}));
}

TEST_F(ContentFields, WidgetsReadTheirAuthoredFields)
{
    // The values differ from one another so that swapped fields would show, and fillAmount is
    // deliberately out of range at 3.5. The Toggle's graphic is a reference, given as an object
    // name plus a component type, to the Image on its own object.
    GameObject* root = Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0, 1],
                "anchoredPosition": [10, -20], "sizeDelta": [-40, 80]}},
            {"type": "CanvasGroup", "fields": {"alpha": 0.25, "interactable": false, "blocksRaycasts": false}},
            {"type": "Image", "fields": {"sprite": "Img/Coin", "color": [1, 1, 1, 0.5], "type": "Filled",
                "fillMethod": "Vertical", "fillAmount": 3.5, "raycastTarget": false}}]},
        {"name": "Label", "components": [{"type": "Text", "fields": {
            "text": "关卡 3", "fontSize": 40, "alignment": "LowerRight", "color": "#102030"}}]},
        {"name": "Sound", "components": [
            {"type": "Image"},
            {"type": "Toggle", "fields": {"isOn": false, "interactable": false,
                "graphic": {"ref": "Sound", "component": "Image"}}}]}
    ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    auto& children = root->transform().children();
    ASSERT_EQ(children.size(), 3u);

    auto* rt = children[0]->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMax, Vector2(1.0f, 0.5f));
    EXPECT_EQ(rt->pivot, Vector2(0.0f, 1.0f));
    EXPECT_EQ(rt->anchoredPosition, Vector2(10.0f, -20.0f));
    // A negative size is legal here and must come through unchanged: the panel's anchors are apart
    // in x, so its sizeDelta is relative to the stretched width, 40 less than the anchored span.
    EXPECT_EQ(rt->sizeDelta, Vector2(-40.0f, 80.0f));
    auto* group = children[0]->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FALSE(group->interactable || group->blocksRaycasts);
    auto* image = children[0]->GetComponent<Image>();
    EXPECT_EQ(image->sprite, Sprite::Load("Img/Coin"));
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Vertical);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f); // clamped by its setter
    EXPECT_FALSE(image->raycastTarget);

    auto* text = children[1]->GetComponent<Text>();
    EXPECT_EQ(text->text, "关卡 3");
    EXPECT_EQ(text->fontSize, 40);
    EXPECT_EQ(text->alignment, TextAnchor::LowerRight);

    auto* toggle = children[2]->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->interactable());
    // The reference resolves to the very component on the same object, not to a copy.
    EXPECT_EQ(toggle->graphic.Get(), children[2]->GetComponent<Image>());
}

TEST_F(ContentFields, BrokenAssetsKeepTheDefaultAndNameTheField)
{
    // The first component puts a good colour after a missing picture, and the second gives a
    // number where a material path is expected. One bad field must not stop its neighbours or the
    // next component from loading.
    GameObject* root = Load(R"({"name": "Broken", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "Img/NoSuchPicture", "color": [1, 0, 0]}},
        {"type": "MeshRenderer", "fields": {"sharedMaterial": 7}}]})");
    ASSERT_NE(root, nullptr);
    // Exactly one error per bad field, in the order of the components; the indexing below depends
    // on this count.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].ToString().find("sprite"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[0].ToString().find("Img/NoSuchPicture"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[1].ToString().find("sharedMaterial"), std::string::npos) << errors[1].ToString();
    // The failed field keeps its default, which is null for a sprite, so code that uses it has to
    // cope with a renderer without a picture.
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sprite, nullptr);
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->color, Color::red()); // the rest still loads
}

// A material that cannot be read gives null and a reason, and the reason names the faulty field
// once the JSON itself has parsed.
TEST(MaterialFile, BrokenFilesSayWhy)
{
    // The first text lacks its closing brace, so it fails as JSON before its bad colour is looked
    // at; the third is the same text closed, and fails on the colour instead. A texture can fail
    // in two ways, by naming a missing picture or by being a number, and both are reported under
    // "texture:".
    const struct
    {
        const char* text;
        const char* why;
    } cases[] = {
        {"{\"color\": \"blue-ish\"", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {"{\"color\": \"blue-ish\"}", "color:"},
        {"{\"texture\": \"Img/NoSuchPicture\"}", "texture:"},
        {"{\"texture\": 3}", "texture:"},
    };
    const auto file = std::filesystem::temp_directory_path() / "tumbla_material_test.json";
    for (const auto& c : cases) {
        {
            // The inner block closes the stream before the file is read; otherwise the text could
            // still sit in the buffer and ReadFile would see an empty file. Opening it again in
            // the next round truncates the previous case.
            std::ofstream out(file);
            out << c.text;
        }
        // Declared inside the loop so that a reason left by one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(Material::ReadFile(file, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " gave: " << error;
    }
}

} // namespace

/*
 * Checks how a sorting layer and order reach renderers: from the setter's own object down through
 * its children, on that object alone, or later, when the renderer is added after the setter has
 * woken. The tests build their objects inactive, fill in the setter's fields and then activate,
 * because the setter applies its values on waking.
 */
#include "game/core/SortingLayerSetter.h"

#include "support/HeadlessApp.h"

#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {
// Draws nothing; the tests need only the sorting fields it inherits from Renderer.
class Marker final : public engine::Renderer
{
public:
    void Render(const engine::RenderView&) override {}
    engine::Color GetTint() const override { return engine::Color::white(); }
    void SetTint(const engine::Color&) override {}
};

// A chain of root, child and an inactive grandchild, which shows whether spreading also reaches
// inactive objects. The members initialise in order, as each object needs its parent's transform,
// and a HeadlessApp is created before it.
struct Tree
{
    engine::GameObject& root = engine::GameObject::Create("Root");
    engine::GameObject& child = engine::GameObject::Create("Child", &root.transform());
    engine::GameObject& hidden = engine::GameObject::Create("Hidden", &child.transform());
    Marker& childRenderer = child.AddComponent<Marker>();
    Marker& hiddenRenderer = hidden.AddComponent<Marker>();

    Tree() { hidden.SetActive(false); }
};
} // namespace

TEST(SortingLayerSetter, TakesItsOwnRenderersLayerAndSpreadsItWithTheOrder)
{
    testing_support::HeadlessApp app;
    Tree tree;
    tree.root.SetActive(false);
    auto& own = tree.root.AddComponent<Marker>();
    own.sortingLayerName = "Fx";
    auto& setter = tree.root.AddComponent<SortingLayerSetter>();
    // Loses to the renderer's own "Fx", whereas the order below does replace the renderer's value.
    setter._layerName = "Ignored";
    setter._orderInLayer = 7;
    setter.recursive = true;
    tree.root.SetActive(true);

    for (const Marker* r : {&own, &tree.childRenderer, &tree.hiddenRenderer}) {
        EXPECT_EQ(r->sortingLayerName, "Fx");
        EXPECT_EQ(r->sortingOrder, 7);
    }
    // Both setters take effect at once and through the whole tree, with no frame run in between.
    setter.SetOrderInLayer(3);
    setter.SetLayerName("UI");
    EXPECT_EQ(tree.hiddenRenderer.sortingLayerName, "UI");
    EXPECT_EQ(tree.hiddenRenderer.sortingOrder, 3);
}

TEST(SortingLayerSetter, WithoutRecursiveOnlyItsOwnObject)
{
    testing_support::HeadlessApp app;
    Tree tree;
    tree.root.SetActive(false);
    auto& setter = tree.root.AddComponent<SortingLayerSetter>();
    setter._layerName = "Fx";
    setter._orderInLayer = 2;
    setter.recursive = false;
    tree.root.SetActive(true);
    // The root has no renderer here, and the child keeps the values a renderer starts with.
    EXPECT_EQ(tree.childRenderer.sortingLayerName, "Default");
    EXPECT_EQ(tree.childRenderer.sortingOrder, 0);
}

TEST(SortingLayerSetter, WaitsForALateRendererThenSwitchesOff)
{
    testing_support::HeadlessApp app;
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    holder.SetActive(false);
    auto& setter = holder.AddComponent<SortingLayerSetter>();
    setter._orderInLayer = 4;
    setter.waitForRenderer = true;
    holder.SetActive(true);
    app.RunFrames(3);
    // Three frames without a renderer leave the setter enabled, so it is still looking.
    EXPECT_TRUE(setter.enabled());

    auto& late = holder.AddComponent<Marker>();
    late.sortingLayerName = "Top";
    app.RunFrames(1);
    EXPECT_EQ(late.sortingOrder, 4);
    // As with a renderer present from the start, the layer name is taken over from it; only the
    // order comes from the setter.
    EXPECT_EQ(setter.LayerName(), "Top");
    EXPECT_FALSE(setter.enabled());
}

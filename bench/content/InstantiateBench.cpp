// Instantiating a 200-object template (20 groups of 9 objects plus 19 loose ones and the root),
// each object carrying one component whose fields refer to other objects of the template;
// against building the same template from its JSON text. Then big templates (20k, 50k and
// 100k objects of the same make) loaded and instantiated: the time per object should stay
// flat as the template grows.
#include "engine/content/Instantiate.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

class Piece final : public MonoBehaviour
{
public:
    float speed = 1.0f;
    Vector3 offset;
    Ref<Piece> next;
    Ref<GameObject> group;
    std::vector<Ref<Transform>> marks;
};

void RegisterPiece()
{
    TypeRegistry::Register<Piece>("BenchPiece")
        .Field("speed", &Piece::speed)
        .Field("offset", &Piece::offset)
        .Field("next", &Piece::next)
        .Field("group", &Piece::group)
        .Field("marks", &Piece::marks);
}

std::string PieceText(const std::string& next, const std::string& group)
{
    return R"({"type": "BenchPiece", "fields": {"speed": 2.5, "offset": [1, 2, 3], "next": {"ref": ")" + next +
           R"(", "component": "BenchPiece"}, "group": {"ref": ")" + group + R"("}, "marks": [{"ref": ")" + group +
           R"("}]}})";
}

std::string TemplateText()
{
    RegisterPiece();
    const auto piece = PieceText;
    std::string text = R"({"name": "Big", "components": [)" + piece("", "") + R"(], "children": [)";
    for (int g = 0; g < 20; ++g) {
        const std::string group = "G" + std::to_string(g);
        text += (g ? "," : "") + std::string(R"({"name": ")") + group + R"(", "components": [)" + piece(group, group) +
                R"(], "children": [)";
        for (int c = 0; c < 8; ++c)
            text += (c ? "," : "") + std::string(R"({"name": "C)") + std::to_string(c) + R"(", "position": [)" +
                    std::to_string(c) + R"(, 0, 0], "components": [)" +
                    piece(group + "/C" + std::to_string((c + 1) % 8), group) + "]}";
        text += "]}";
    }
    for (int l = 0; l < 19; ++l)
        text += R"(,{"name": "L)" + std::to_string(l) + R"(", "components": [)" + piece("", "G0") + "]}";
    return text + "]}";
}

size_t CountObjects(Transform& t)
{
    size_t n = 1;
    for (Transform* child : t.children())
        n += CountObjects(*child);
    return n;
}

void BM_Instantiate200(benchmark::State& state)
{
    Runtime rt{std::make_unique<ManualClock>()};
    ContentErrors errors;
    GameObject* original = TemplateLoader::Load(TemplateText(), "Bench/Big", errors);
    if (!original || !errors.empty() || CountObjects(original->transform()) != 200) {
        state.SkipWithError("the benchmark template did not load as 200 objects");
        return;
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        rt.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

void BM_LoadTemplate200FromText(benchmark::State& state)
{
    Runtime rt{std::make_unique<ManualClock>()};
    const std::string text = TemplateText();
    for (auto _ : state) {
        ContentErrors errors;
        GameObject* root = TemplateLoader::Load(text, "Bench/Big", errors);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        DestroyImmediate(root);
        rt.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LoadTemplate200FromText)->Unit(benchmark::kMicrosecond);

// `groups` groups of ten: a group object and nine members in a row, each member referring to
// the next one and to its group, the groups referring to the following group (so lookups go
// through the root's long child list).
std::string BigTemplateText(int groups)
{
    RegisterPiece();
    std::string text = R"({"name": "Huge", "children": [)";
    for (int g = 0; g < groups; ++g) {
        const std::string group = "G" + std::to_string(g);
        text += (g ? "," : "") + std::string(R"({"name": ")") + group + R"(", "components": [)" +
                PieceText("G" + std::to_string((g + 1) % groups), group) + R"(], "children": [)";
        for (int c = 0; c < 9; ++c)
            text += (c ? "," : "") + std::string(R"({"name": "C)") + std::to_string(c) + R"(", "components": [)" +
                    PieceText(group + "/C" + std::to_string((c + 1) % 9), group) + "]}";
        text += "]}";
    }
    return text + "]}";
}

// Times `make` (a big tree's root from nothing), freeing its tree between iterations. One is
// made and freed first, so every size is measured on memory the process already has rather
// than the first paying the kernel for fresh pages. Arg: objects in the template (root aside).
template <typename Make> void TimeBigTrees(benchmark::State& state, Runtime& rt, Make&& make)
{
    const int objects = static_cast<int>(state.range(0));
    DestroyImmediate(make());
    rt.Frame();
    for (auto _ : state) {
        GameObject* root = make();
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        if (!root)
            state.SkipWithError("the big template did not load cleanly");
        DestroyImmediate(root);
        rt.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["us_per_object"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadBigTemplate(benchmark::State& state)
{
    Runtime rt{std::make_unique<ManualClock>()};
    const std::string text = BigTemplateText(static_cast<int>(state.range(0)) / 10);
    TimeBigTrees(state, rt, [&]() -> GameObject* {
        ContentErrors errors;
        GameObject* root = TemplateLoader::Load(text, "Bench/Huge", errors);
        return errors.empty() ? root : nullptr;
    });
}
BENCHMARK(BM_LoadBigTemplate)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InstantiateBigTemplate(benchmark::State& state)
{
    Runtime rt{std::make_unique<ManualClock>()};
    ContentErrors errors;
    GameObject* original =
        TemplateLoader::Load(BigTemplateText(static_cast<int>(state.range(0)) / 10), "Bench/Huge", errors);
    if (!original || !errors.empty()) {
        state.SkipWithError("the big template did not load cleanly");
        return;
    }
    TimeBigTrees(state, rt, [&] { return Instantiate(original); });
}
BENCHMARK(BM_InstantiateBigTemplate)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Checks that registered component types can list their fields, read them from JSON and copy them
 * between instances. The fixture registers an enum and two related types before each test and owns
 * the runtime in which the objects are made. Tests fetch field descriptions from the registry and
 * call their functions on a live component: reading goes through a context that resolves paths,
 * copying through one that remaps references. Error texts are compared word for word, so a changed
 * message breaks the table here.
 */
#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using nlohmann::json;

namespace {

enum class Mood { Calm, Angry };

class Shape : public MonoBehaviour
{
public:
    float radius = 0.5f;
};

class Critter final : public Shape
{
public:
    // The initial values of these members are the defaults that the first test expects from
    // defaultValue(), so a change here needs one in its table.
    int lives = 3;
    std::string title = "critter";
    Vector3 home{1, 2, 3};
    Color tint = Color::white();
    Mood mood = Mood::Calm;
    std::vector<int> scores;
    Ref<GameObject> target;
    Ref<Critter> friendly;

    float mass() const { return mMass; }
    // Turning negatives into 0 makes the setter visible: reading -4 into "mass" must leave 0,
    // which a direct write to the member would not.
    void SetMass(float m) { mMass = m < 0 ? 0 : m; }

private:
    float mMass = 1.0f;
};

// Runs before each test, so one process may register the same types several times. The order of
// the Field calls matters as well, since the first test compares the list of names in order.
void RegisterTestTypes()
{
    TypeRegistry::RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    TypeRegistry::Register<Shape>("Shape").Field("radius", &Shape::radius);
    TypeRegistry::Register<Critter>("Critter")
        .Base<Shape>()
        .Field("lives", &Critter::lives)
        .Field("title", &Critter::title)
        .Field("home", &Critter::home)
        .Field("tint", &Critter::tint)
        .Field("mood", &Critter::mood)
        .Field("scores", &Critter::scores)
        .Field("target", &Critter::target)
        .Field("friendly", &Critter::friendly)
        .Property("mass", &Critter::mass, &Critter::SetMass);
}

// Resolves "ref" paths under one root and knows no templates.
class TreeContext final : public FieldReadContext
{
public:
    explicit TreeContext(GameObject& root) : mRoot(root) {}
    GameObject* FindObject(std::string_view path, std::string& error) override
    {
        // The empty path is the root itself. Others start below it, so the wheel is "Body/Wheel",
        // without the root's name.
        if (path.empty())
            return &mRoot;
        if (Transform* t = mRoot.transform().Find(path))
            return &t->gameObject();
        error = "no object '" + std::string(path) + "'";
        return nullptr;
    }
    GameObject* LoadTemplate(std::string_view path, std::string& error) override
    {
        error = "no template '" + std::string(path) + "'";
        return nullptr;
    }

private:
    GameObject& mRoot;
};

class TypeRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTestTypes(); }
    Runtime rt{std::make_unique<ManualClock>()};
};

bool Read(Critter& c, const char* field, const json& value, FieldReadContext& ctx, std::string& error)
{
    // An unknown field is recorded as a test failure and then returns false, so the null pointer
    // is never used.
    const FieldInfo* info = TypeRegistry::Find(typeid(Critter))->FindField(field);
    EXPECT_NE(info, nullptr) << field;
    return info && info->read(&c, value, ctx, error);
}

} // namespace

TEST_F(TypeRegistryTest, FieldsListBaseFirstWithTypesAndDefaults)
{
    const TypeInfo* info = TypeRegistry::Find("Critter");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& f : info->AllFields())
        names.push_back(f.name);
    // "enabled" is not registered above; it comes from further up the base chain and so precedes
    // the field of Shape. The property "mass" has its place in the list like a plain field.
    EXPECT_EQ(names, (std::vector<std::string>{"enabled", "radius", "lives", "title", "home", "tint", "mood", "scores",
                                               "target", "friendly", "mass"}));
    // Defaults are compared as JSON: an enum is its name, a colour four numbers and an empty
    // reference null.
    const struct
    {
        const char* field;
        const char* type;
        json defaultValue;
    } cases[] = {
        {"radius", "float", 0.5f},
        {"lives", "int", 3},
        {"home", "Vector3", {1, 2, 3}},
        {"tint", "Color", {1, 1, 1, 1}},
        {"mood", "Mood", "Calm"},
        {"scores", "vector<int>", json::array()},
        {"target", "Ref<GameObject>", nullptr},
        {"friendly", "Ref<Critter>", nullptr},
        {"mass", "float", 1.0f},
        {"enabled", "bool", true},
    };
    for (const auto& c : cases) {
        const FieldInfo* f = info->FindField(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->typeName(), c.type) << c.field;
        EXPECT_EQ(f->defaultValue(), c.defaultValue) << c.field;
    }
}

TEST_F(TypeRegistryTest, ReadsGoodValuesAndExplainsBadOnes)
{
    GameObject& root = rt.CreateTemplateObject("Root", nullptr);
    auto& critter = root.AddComponent<Critter>();
    TreeContext ctx(root);
    // The rows run in order on one critter, so accepted values pile up: lives becomes 7, then 2,
    // and the refused 2.5 and 1e12 leave it at 2. An error inside an array starts with the index
    // of the element.
    const struct
    {
        const char* field;
        json value;
        const char* error; // empty: the value is accepted
    } cases[] = {
        {"lives", 7, ""},
        {"lives", 2.0, ""},
        {"lives", 2.5, "expected a whole number, got 2.5"},
        {"lives", 1e12, "expected a whole number that fits an int, got 1000000000000.0"},
        {"radius", "fast", "expected a number, got \"fast\""},
        {"title", 5, "expected a string, got 5"},
        {"home", {1, 2}, ""},
        {"home", {1, "x", 3}, "[1]: expected a number, got \"x\""},
        {"home", {1e300, 0, 0}, "[0]: expected a number between -3.4e+38 and 3.4e+38, got 1e+300"},
        {"home", {1, 2, 3, 4}, "expected [x, y, z], got an array of 4"},
        {"mass", 1e39, "expected a number between -3.4e+38 and 3.4e+38, got 1e+39"},
        {"tint", "#ff000080", ""},
        {"tint", "#ff00", "expected [r, g, b, a] or \"#rrggbb[aa]\", got \"#ff00\""},
        {"mood", "Angry", ""},
        {"mood", "Sleepy", "expected one of Calm, Angry (Mood), got \"Sleepy\""},
        {"scores", {1, 2, "three"}, "[2]: expected a whole number, got \"three\""},
        {"target", {{"ref", "Nowhere"}}, "no object 'Nowhere'"},
        {"target", "Root",
         "expected null, {\"ref\": \"Path/In/Template\"} or {\"asset\": \"Resource/Path\"}, got "
         "\"Root\""},
        {"friendly", {{"ref", ""}, {"component", "Shape"}}, "object 'Root' has no Shape"},
        {"enabled", "yes", "expected true or false, got \"yes\""},
        {"mass", -4, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const bool ok = Read(critter, c.field, c.value, ctx, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.field << " " << c.value.dump();
        EXPECT_EQ(error, c.error) << c.field << " " << c.value.dump();
    }
    EXPECT_EQ(critter.lives, 2);
    // The accepted {1, 2} set the missing z to 0 instead of keeping the default 3, and the refused
    // arrays after it changed nothing.
    EXPECT_EQ(critter.home, Vector3(1, 2, 0));
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_EQ(critter.tint, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(critter.mood, Mood::Angry);
    EXPECT_EQ(critter.mass(), 0.0f) << "properties go through the setter";
    EXPECT_TRUE(critter.scores.empty()) << "a failed read leaves the field as it was";
}

TEST_F(TypeRegistryTest, ReferencesResolveToObjectsAndComponentsOfTheTree)
{
    GameObject& root = rt.CreateTemplateObject("Root", nullptr);
    GameObject& body = rt.CreateTemplateObject("Body", &root.transform());
    GameObject& wheel = rt.CreateTemplateObject("Wheel", &body.transform());
    auto& critter = root.AddComponent<Critter>();
    // A second Critter, away from the one being read into, shows that the reference follows its
    // path and does not settle for the component on the root.
    auto& wheelCritter = wheel.AddComponent<Critter>();
    TreeContext ctx(root);
    std::string error;
    ASSERT_TRUE(Read(critter, "target", {{"ref", "Body/Wheel"}}, ctx, error)) << error;
    ASSERT_TRUE(Read(critter, "friendly", {{"ref", "Body/Wheel"}, {"component", "Critter"}}, ctx, error)) << error;
    EXPECT_EQ(critter.target.Get(), &wheel);
    EXPECT_EQ(critter.friendly.Get(), &wheelCritter);
    // Null is a valid value and clears a reference that was set.
    ASSERT_TRUE(Read(critter, "target", nullptr, ctx, error));
    EXPECT_EQ(critter.target.Get(), nullptr);
}

TEST_F(TypeRegistryTest, CopyRemapsReferencesThroughTheContext)
{
    GameObject& a = rt.CreateTemplateObject("A", nullptr);
    GameObject& b = rt.CreateTemplateObject("B", nullptr);
    GameObject& outside = rt.CreateTemplateObject("Outside", nullptr);
    auto& src = a.AddComponent<Critter>();
    auto& dst = b.AddComponent<Critter>();
    // Both references point into what is being cloned, at the object and at the component itself,
    // so the copy must point at its own counterparts.
    src.target = &a;
    src.friendly = &src;
    src.scores = {4, 5};
    src.SetMass(9);
    src.SetEnabled(false);
    class AtoB final : public CloneContext
    {
    public:
        AtoB(Object& a, Object& b, Object& ca, Object& cb) : mA(a), mB(b), mCa(ca), mCb(cb) {}
        // Compares by address: `a` becomes `b`, `src` becomes `dst`, and any other pointer, null
        // included, passes through unchanged.
        Object* Remap(Object* o) const override { return o == &mA ? &mB : o == &mCa ? &mCb : o; }

    private:
        Object &mA, &mB, &mCa, &mCb;
    } ctx(a, b, src, dst);
    // Copies field by field over the whole base chain, which is how the disabled state arrives
    // along with the members of Critter.
    for (const FieldInfo& f : TypeRegistry::Find(typeid(Critter))->AllFields())
        f.copy(&src, &dst, ctx);
    EXPECT_EQ(dst.target.Get(), &b);
    EXPECT_EQ(dst.friendly.Get(), &dst);
    EXPECT_EQ(dst.scores, (std::vector<int>{4, 5}));
    EXPECT_EQ(dst.mass(), 9.0f);
    EXPECT_FALSE(dst.enabled());

    src.target = &outside;
    // Copies this one field again; the object is unknown to Remap, so `dst` ends up sharing it
    // with `src`.
    TypeRegistry::Find(typeid(Critter))->FindField("target")->copy(&src, &dst, ctx);
    EXPECT_EQ(dst.target.Get(), &outside) << "references outside the clone stay as they are";
}

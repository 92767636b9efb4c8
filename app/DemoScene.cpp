/*
 * Sets up a scene in code: a camera, and one object whose spawner throws a randomly coloured ball
 * every half second. The spawner bumps a launch counter in PlayerPrefs as it starts, which shows
 * whether the store kept its value from the run before. Its coroutine then never returns, and a
 * thrown ball moves by its own component.
 */
#include "app/DemoScene.h"

#include "engine/core/ObjectApi.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Random.h"

namespace app {

using namespace engine;

namespace {

class DemoBall final : public MonoBehaviour
{
public:
    Vector3 velocity;

private:
    void Update() override
    {
        // Moves with the velocity from before this frame's gravity, so a ball's first step uses
        // exactly the velocity it was thrown with.
        transform().Translate(velocity * Time::deltaTime);
        velocity.y -= 9.81f * Time::deltaTime;
    }
};

class DemoSpawner final : public MonoBehaviour
{
public:
    int spawned = 0;

private:
    void Start() override
    {
        const int launches = PlayerPrefs::GetInt("demo_launches", 0) + 1;
        PlayerPrefs::SetInt("demo_launches", launches);
        Debug::Logf("Demo: launch {} on this store", launches);
        StartCoroutine(SpawnLoop(this));
    }

    static Routine SpawnLoop(DemoSpawner* self)
    {
        for (;;) {
            co_await WaitForSeconds{0.5f};
            GameObject& ball = GameObject::Create("Ball " + std::to_string(++self->spawned));
            ball.transform().SetPosition({0.0f, -3.0f, 0.0f});
            auto& look = ball.AddComponent<SpriteRenderer>();
            look.sprite = Sprite::Load("Img/Circle");
            look.color = Color{Random::Range(0.4f, 1.0f), Random::Range(0.4f, 1.0f), Random::Range(0.4f, 1.0f), 1.0f};
            auto& mover = ball.AddComponent<DemoBall>();
            mover.velocity = {Random::Range(-2.0f, 2.0f), Random::Range(4.0f, 7.0f), 0.0f};
            // With a ball every 0.5 s and a life of 2 s, about four exist at a time, so the
            // endless loop does not pile up objects.
            Destroy(&ball, 2.0f);
            Debug::Logf("Demo: ball {} thrown", self->spawned);
        }
    }
};

} // namespace

void RegisterDemoScene()
{
    SceneManager::Register("Demo", [](const Scene&) {
        GameObject& camera = GameObject::Create("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<Camera>().backgroundColor = Color{0.96f, 0.93f, 0.86f, 1.0f};
        GameObject& root = GameObject::Create("Demo");
        root.AddComponent<DemoSpawner>();
    });
}

} // namespace app

#pragma once

#include "game/hivora/HivoraTestScene.h"

#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <string>
#include <utility>

// The Hivora play area with a level controller on its drawing manager. Props are built on an
// inactive object (Build), given their fields, then woken (Wake); FinishDrawing raises the
// drawing manager's draw-complete notice as a finished wall does.
class PropScene
{
public:
    PropScene()
    {
        auto& levelObject = engine::GameObject::Create("LevelController");
        levelObject.SetActive(false);
        level = &levelObject.AddComponent<LevelController>();
        level->draw = scene.drawing;
        levelObject.SetActive(true);
        // Nobody draws here: the pointer would only get in the props' way.
        scene.pen->SetActive(false);
    }

    engine::GameObject& Build(const std::string& name, engine::Vector3 at)
    {
        auto& object = engine::GameObject::Create(name);
        object.transform().SetPosition(at);
        object.SetActive(false);
        return object;
    }
    static void Wake(engine::GameObject& object) { object.SetActive(true); }

    // A body with a box collider: `gravity` 0 keeps it in place unless something pushes it.
    engine::Rigidbody2D& Body(engine::GameObject& object, engine::RigidbodyType2D type, float gravity = 0.0f)
    {
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.SetBodyType(type);
        body.SetGravityScale(gravity);
        object.AddComponent<engine::BoxCollider2D>();
        return body;
    }

    // A pet of the level, tagged "pet", with a kinematic body so that contacts reach it.
    Player& Pet(engine::Vector3 at)
    {
        auto& object = Build("Pet" + std::to_string(level->player.size()), at);
        object.tag = "pet";
        Body(object, engine::RigidbodyType2D::Kinematic);
        Player& pet = object.AddComponent<Player>();
        pet.lvController = level;
        level->player.emplace_back(&pet);
        Wake(object);
        return pet;
    }

    void FinishDrawing()
    {
        for (auto& callback : scene.drawing->OnDrawComplete)
            callback(nullptr);
    }

    HivoraTestScene scene;
    LevelController* level = nullptr;
};

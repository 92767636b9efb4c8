#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class LevelController;

// A platform that slides along one world axis to endValue and back, `time` seconds each way
// at constant speed, from the moment the wall is finished; with `loop`, over and over.
class AxisMover : public engine::MonoBehaviour
{
public:
    engine::Ref<LevelController> lvController;
    float endValue = 0.0f;
    float time = 1.0f;
    bool loop = true;

    float startPoint = 0.0f;

protected:
    enum class Axis { X, Y };
    explicit AxisMover(Axis axis) : mAxis(axis) {}

    void Awake() override;
    void Slide();

private:
    float Coordinate() const;

    Axis mAxis;
};

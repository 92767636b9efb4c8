#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

#include <string>
#include <vector>

// Appends "<label>:<hook>" to a shared log for every hook the runtime calls.
class Recorder : public engine::MonoBehaviour
{
public:
    // Awake runs inside AddComponent, so the log and label come from here at construction.
    static inline std::vector<std::string>* nextLog = nullptr;
    static inline std::string nextLabel = "r";

    std::vector<std::string>* log = nextLog;
    std::string label = nextLabel;
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

public:
    void Note(const std::string& what)
    {
        if (log)
            log->push_back(label + ":" + what);
    }
};

inline Recorder& AddRecorder(engine::GameObject& go, std::vector<std::string>& log, const std::string& label)
{
    Recorder::nextLog = &log;
    Recorder::nextLabel = label;
    auto& r = go.AddComponent<Recorder>();
    Recorder::nextLog = nullptr;
    Recorder::nextLabel = "r";
    return r;
}

// Test helpers: a component that writes every lifecycle call it gets into a shared
// trace ("A.Awake"), and a fixture with a fresh world stepped by the headless runner.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace testing_scene {

using Trace = std::vector<std::string>;

class Probe : public engine::ComponentT<Probe> {
public:
    Probe(Trace& trace, std::string label, bool frameCalls = true)
        : m_trace(&trace), m_label(std::move(label)), m_frameCalls(frameCalls) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { NoteFrame("Update"); }
    void FixedUpdate() override { NoteFrame("FixedUpdate"); }
    void LateUpdate() override { NoteFrame("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void SetTrace(Trace& trace) { m_trace = &trace; }
    const std::string& label() const { return m_label; }

private:
    void Note(const char* what) { m_trace->push_back(m_label + "." + what); }
    void NoteFrame(const char* what) {
        if (m_frameCalls)
            Note(what);
    }
    Trace* m_trace;
    std::string m_label;
    bool m_frameCalls;
};

// A world and a runner whose frames are exactly one fixed step long (0.02 s), so each
// frame is FixedUpdate, Update, LateUpdate once.
struct WorldFixture : ::testing::Test {
    Trace trace; // first: outlives the world, whose end still reports OnDisable/OnDestroy
    engine::World world;
    engine::HeadlessRunner runner{world, 0.02};

    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return world.CreateObject(name, parent);
    }
    Probe& AddProbe(engine::GameObject& go, const std::string& label, bool frameCalls = true) {
        return go.AddComponent<Probe>(trace, label, frameCalls);
    }
    Trace Take() {
        Trace t;
        t.swap(trace);
        return t;
    }
};

} // namespace testing_scene

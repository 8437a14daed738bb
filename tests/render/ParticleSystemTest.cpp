/*
 * Checks particle emission, ageing and clean-up by stepping time by hand. Each test configures a
 * stopped system, plays it, advances it by fixed steps and compares counts with what the rate,
 * burst and lifetime predict. Two tests call Simulate directly; the last steps the engine, since
 * it needs the object destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class RenderParticles : public ::testing::Test {
protected:
    ParticleSystem* Make() {
        SceneObject* o = SceneObject::Create("Fx");
        o->transform()->SetLocalPosition({0, 1, 0});
        auto* p = o->AddComponent<ParticleSystem>();
        // Stopped at once, so a test's settings are in place before its own Play.
        p->Stop(true);
        return p;
    }
    Engine engine;
};

// A smoke puff: one burst, nothing continuous, all gone after the lifetime, shrinking alpha.
TEST_F(RenderParticles, BurstPuffFadesAndEnds) {
    ParticleSystem* p = Make();
    p->looping = false;
    p->duration = 0.5f;
    p->emissionRate = 0;
    p->bursts = {{0.0f, 12}};
    p->startLifetime = {1, 1};
    p->sizeOverLifetime = {1, 3};
    p->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    p->Play();
    p->Simulate(1.0f / 60.0f);
    EXPECT_EQ(p->particleCount(), 12);
    // With the step above this makes 31/60, about 0.52 s: past the 0.5 s duration but only halfway
    // through the 1 s lifetime, so size is near 2 times and alpha near 0.5.
    for (int i = 0; i < 30; ++i) p->Simulate(1.0f / 60.0f);
    const auto& q = p->particles().front();
    EXPECT_GT(p->CurrentSize(q), q.size * 1.9f);
    EXPECT_LT(p->CurrentColor(q).a, 0.55f);
    EXPECT_FALSE(p->isPlaying()) << "past its duration";
    // 71 steps in all, about 1.18 s, outlast the lifetime.
    for (int i = 0; i < 40; ++i) p->Simulate(1.0f / 60.0f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isAlive());
}

TEST_F(RenderParticles, ContinuousRateAndStop) {
    ParticleSystem* p = Make();
    p->emissionRate = 30;
    p->startLifetime = {10, 10};
    p->startSpeed = {2, 2};
    p->Play();
    for (int i = 0; i < 60; ++i) p->Simulate(1.0f / 60.0f);
    // One second at 30 per second; the margin of 1 absorbs rounding in the summed steps. A 10 s
    // lifetime means none die meanwhile.
    EXPECT_NEAR(p->particleCount(), 30, 1);
    for (const auto& q : p->particles()) EXPECT_NEAR(glm::length(q.velocity), 2.0f, 1e-4);
    p->Stop();
    const int before = p->particleCount();
    // Still emitting, half a second would add 15.
    p->Simulate(0.5f);
    EXPECT_EQ(p->particleCount(), before) << "stopping keeps the living";
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), before + 5) << "Emit works while stopped";
    p->maxParticles = before + 6;
    p->Emit(10);
    // The cap leaves room for one of the ten.
    EXPECT_EQ(p->particleCount(), before + 6);
}

TEST_F(RenderParticles, OneShotDestroysItsObjectWhenDone) {
    ParticleSystem* p = Make();
    p->looping = false;
    p->duration = 0.1f;
    p->emissionRate = 0;
    p->bursts = {{0.0f, 3}};
    p->startLifetime = {0.2f, 0.2f};
    p->destroyWhenDone = true;
    p->Play();
    // The Ref turns false once its object is destroyed; p must not be used after that.
    Ref<SceneObject> host = p->sceneObject();
    engine.Step(10);
    EXPECT_TRUE(host) << "still puffing";
    engine.Step(20);
    EXPECT_FALSE(host);
}

}  // namespace

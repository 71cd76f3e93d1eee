// The arcade shooter's rules on its real scene template: weapon levels, shots, enemy batches under
// the seeded generator, hits and score through EventManager, and the finger's time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/EventManager.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerRouter.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "framework/template/JsonTemplateReader.h"
#include "shooter/Bullets.h"
#include "shooter/Enemy.h"
#include "shooter/EnemySpawn.h"
#include "shooter/Mods.h"
#include "shooter/Player.h"
#include "shooter/ShooterScene.h"
#include "shooter/ShooterWidgets.h"
#include "shooter/WeaponController.h"
#include "shooter/Weapons.h"

namespace {

using engine::Node;
using engine::Vector3;
using shooter::WeaponController;
using shooter::WeaponType;

constexpr float DT = 1.0f / 60.0f;

class ShooterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        framework::JsonTemplateReader::Install();
        shooter::RegisterShooterBehaviours();
        eng = std::make_unique<engine::Engine>();
        client::Client::Create()->Init();
        eng->Step(DT);  // no host: the bridge goes on a frame later
        ASSERT_TRUE(client::Client::IsInited());
        client::EventManager::playScoreChanged().Register(client::EventListener::Keyed(
            this, "scores", [this](client::ClientEvent&, const client::EventArgs& a) {
                scores.push_back(std::any_cast<int>(a.at(0)));
            }));
    }
    void TearDown() override {
        eng.reset();
        engine::ProcessState::ResetAll();
    }
    // The scene "Game" as its template builds it, with the shared generator seeded just before.
    Node* Scene(uint32_t seed = 7) {
        engine::Random::InitState(seed);
        engine::LogCapture build;
        game = engine::Instantiate(engine::Template::Load("Shooter/Game"));
        EXPECT_NE(game, nullptr);
        // Every type, field and path of the scene's templates resolves.
        for (const auto& l : build.Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
        return game;
    }
    void Run(float seconds, float dt = DT) {
        int frames = int(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) eng->Step(dt);
    }
    engine::Vector2 Screen(Vector3 world) const {
        Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    shooter::Weapon* WeaponAt(const std::string& name) const {
        return game->Find("Ship/Weapons/" + name)->GetComponent<shooter::Weapon>();
    }
    static std::string Current() {
        shooter::Weapon* w = WeaponController::Ins->usingWeapon.Get();
        return w ? w->node()->name() : "none";
    }
    static std::vector<shooter::Bullet*> Bullets() {
        std::vector<shooter::Bullet*> out;
        for (auto* sr : engine::SpriteRenderer::All())
            if (Node* p = sr->node()->parent())
                if (auto* b = p->GetComponent<shooter::Bullet>(); b && !p->IsDestroying()) out.push_back(b);
        return out;
    }
    // A lone enemy of the kind "Shooter/Enemy1" at a point, with the row's life and score.
    static shooter::Enemy* MakeEnemy(Vector3 at, float life, int score) {
        engine::LogCapture build;
        Node* n = engine::Instantiate(engine::Template::Load("Shooter/Enemy1"));
        for (const auto& l : build.Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
        n->SetPosition(at);
        n->SetRotation(180);
        auto* e = n->GetComponent<shooter::Enemy>();
        e->Init({life, score, "Shooter/Enemy1", 0});
        return e;
    }

    std::unique_ptr<engine::Engine> eng;
    Node* game = nullptr;
    std::vector<int> scores;
};

TEST_F(ShooterTest, WeaponChangesFollowLevelsWithinAndAcrossTypes) {
    Scene();
    ASSERT_NE(WeaponController::Ins, nullptr);
    EXPECT_EQ(Current(), "Line1");  // the first Line weapon to start with
    struct Step {
        const char* op;
        int n;
        WeaponType type;
        const char* expect;
    };
    const Step steps[] = {
        {"promote", 1, {}, "Line2"},
        {"promote", 5, {}, "Line4"},  // past the top: the last
        {"reduce", 1, {}, "Line3"},
        {"switch", 0, WeaponType::Laser, "Laser1"},  // no Laser 3
        {"promote", 1, {}, "Laser2"},
        {"switch", 0, WeaponType::Trace, "Trace2"},  // level kept
        {"reduce", 7, {}, "Trace1"},                 // below the bottom: the first
        {"switch", 0, WeaponType::Other, "Trace1"},  // no such list: nothing changes
        {"switch", 0, WeaponType::Line, "Line1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.op) + " -> " + s.expect);
        std::string op = s.op;
        if (op == "promote") WeaponController::Ins->PromoteWeapon(s.n);
        if (op == "reduce") WeaponController::Ins->ReduceWeapon(s.n);
        if (op == "switch") WeaponController::Ins->SwitchWeapon(s.type);
        EXPECT_EQ(Current(), s.expect);
        EXPECT_EQ(WeaponController::Ins->lastWeapon, WeaponController::Ins->usingWeapon);
    }
}

TEST_F(ShooterTest, TheBeamShinesFromTheFirstShotUntilTheWeaponChangesEvenToItself) {
    Scene();
    WeaponController::Ins->SwitchWeapon(WeaponType::Laser);
    Node* beam = game->Find("Ship/Weapons/Laser1/Beam");
    EXPECT_FALSE(beam->activeSelf());
    Run(0.25f);  // the first shot comes one interval (0.2 s) after the start
    EXPECT_TRUE(beam->activeSelf());
    EXPECT_FLOAT_EQ(beam->GetComponent<shooter::Laser>()->Power, 8);
    WeaponController::Ins->SwitchWeapon(WeaponType::Laser);  // the same weapon: still stopped once
    EXPECT_FALSE(beam->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(beam->activeSelf());
    WeaponController::Ins->SwitchWeapon(WeaponType::Line);
    EXPECT_FALSE(beam->activeSelf());
}

TEST_F(ShooterTest, FansSpreadTheirBulletsToTheirOffsetsAtTheWeaponsPower) {
    struct Case {
        const char* weapon;
        std::vector<float> offsets;
        float power;
    };
    const Case cases[] = {{"Line1", {0}, 10},
                          {"Line2", {-0.9f, 0.9f}, 10},
                          {"Line3", {-0.9f, 0, 0.9f}, 12},
                          {"Line4", {-0.9f, -0.45f, -0.1f, 0.15f, 0.45f, 0.9f}, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        Scene();
        engine::Random::InitState(1);
        WeaponController::Ins->usingWeapon = WeaponAt(c.weapon);
        WeaponController::Ins->lastWeapon = WeaponAt(c.weapon);
        float shipX = game->Find("Ship")->position().x;
        Run(0.21f);  // one shot at 0.2 s
        Run(0.15f);  // the fans ease for 0.15 s; no second shot before 0.4 s
        std::vector<shooter::Bullet*> shot = Bullets();
        ASSERT_EQ(shot.size(), c.offsets.size());
        EXPECT_EQ(game->Find("Ship")->GetComponent<shooter::Player>()->shots(), 1);
        std::vector<float> xs;
        for (auto* b : shot) {
            EXPECT_FLOAT_EQ(b->Power, c.power);
            xs.push_back(b->node()->position().x - shipX);
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i < xs.size(); ++i) {
            // A tenth of the gap every 0.02 s: after 7 steps 1 - 0.9^7 = 52 % of the way.
            float eased = c.offsets[i] * (1.0f - std::pow(0.9f, 7.0f));
            EXPECT_NEAR(xs[i], eased, 0.03f) << i;
        }
        std::vector<engine::Ref<shooter::Bullet>> first(shot.begin(), shot.end());
        Run(1.8f);  // 1.97 s after the shot: all still there
        for (auto& b : first) EXPECT_TRUE(b);
        Run(0.05f);  // past 2 s: every bullet of the first shot is gone
        for (auto& b : first) EXPECT_FALSE(b);
        engine::Destroy(game);
        for (auto* b : Bullets()) engine::Destroy(b->node());
        eng->Step(DT);
    }
}

TEST_F(ShooterTest, BatchesComeAtTheSeededTimesWithOneOrTwoEnemiesSteppingRight) {
    for (uint32_t seed : {3u, 11u, 2024u}) {
        SCOPED_TRACE(seed);
        Scene(seed);
        WeaponController::Ins->usingWeapon = nullptr;  // no shots: nothing else draws numbers
        shooter::EnemySpawn* spawn = shooter::EnemySpawn::Ins;
        ASSERT_NE(spawn, nullptr);
        const float sx = spawn->node()->position().x;
        // The same draws in the same order from a generator with the same seed.
        engine::Random mirror(seed);
        struct Batch {
            float at;
            std::vector<float> xs;
        };
        std::vector<Batch> expected;
        float t = 0;
        while (expected.size() < 6) {
            t += mirror.NextRange(1.0f, 3.0f);
            Batch b{t, {}};
            int n = mirror.NextRange(1, 3);
            float x = sx;
            for (int i = 0; i < n; ++i) {
                x += mirror.NextRange(0.0f, 2.4f);
                mirror.NextRange(0, 3);         // the row
                mirror.NextRange(-0.2f, 0.2f);  // the drift in Init
                b.xs.push_back(x);
            }
            expected.push_back(b);
        }
        // Weak handles: a new enemy may take the memory of one that left.
        std::vector<engine::Ref<shooter::Enemy>> seen;
        std::vector<Batch> got;
        float now = 0;
        float startedAt = -1;
        while (got.size() < expected.size() && now < 30) {
            eng->Step(DT);
            now += DT;
            if (startedAt < 0) startedAt = now;  // the spawner starts in the first frame; its wait after it
            std::vector<float> fresh;
            for (auto& e : spawn->allBoardEnemy) {
                if (!e || std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
                seen.push_back(e);
                fresh.push_back(e->node()->position().x);
            }
            if (!fresh.empty()) got.push_back({now - startedAt, fresh});
        }
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("batch " + std::to_string(i));
            EXPECT_NEAR(got[i].at, expected[i].at, DT + 1e-3f);
            ASSERT_EQ(got[i].xs.size(), expected[i].xs.size());
            EXPECT_GE(got[i].xs.size(), 1u);
            EXPECT_LE(got[i].xs.size(), 2u);
            for (size_t k = 0; k < got[i].xs.size(); ++k) {
                EXPECT_NEAR(got[i].xs[k], expected[i].xs[k], 1e-4f);
                EXPECT_GE(got[i].xs[k], k ? got[i].xs[k - 1] : sx);
            }
        }
        engine::Destroy(game);
        eng->Step(DT);
    }
}

TEST_F(ShooterTest, KillsScoreOnceThroughTheEventAndTheLabelFollows) {
    Scene();
    WeaponController::Ins->usingWeapon = nullptr;
    shooter::EnemySpawn::Ins->SetEnabled(false);
    eng->Step(DT);
    auto* label = game->Find("Canvas/Score")->GetComponent<engine::Text>();
    shooter::Enemy* e = MakeEnemy({0, 2, 0}, 25, 10);
    Node* bulletNode = Node::Create("Shot");
    auto* shot = bulletNode->AddComponent<shooter::Laser>();  // any bullet: its Power is the hit
    shot->Power = 10;
    const float fills[] = {0.6f, 0.2f};
    for (float f : fills) {
        e->Hit(*shot);
        EXPECT_NEAR(e->hpSlider->fillAmount(), f, 1e-5f);
        EXPECT_FALSE(e->node()->IsDestroying());
    }
    e->Hit(*shot);  // the third hit kills
    EXPECT_TRUE(e->node()->IsDestroying());
    e->Hit(*shot);  // a dying enemy takes no more hits
    eng->Step(DT);
    EXPECT_EQ(scores, (std::vector<int>{10}));
    EXPECT_EQ(shooter::GameManager::Ins->Score, 10);
    EXPECT_EQ(label->text, "Score:10");
    // An explosion where it died, gone after its four frames.
    Node* boom = nullptr;
    for (auto* sr : engine::SpriteRenderer::All())
        if (sr->node()->GetComponent<shooter::Explosion>()) boom = sr->node();
    ASSERT_NE(boom, nullptr);
    EXPECT_NEAR(boom->position().y, 2, 0.2f);
    Run(0.5f);
    for (auto* sr : engine::SpriteRenderer::All())
        EXPECT_EQ(sr->node()->GetComponent<shooter::Explosion>(), nullptr);
    // One that reaches the wall gives nothing; a second kill adds to the total.
    engine::Ref<shooter::Enemy> runner = MakeEnemy({0, -6.5f, 0}, 25, 99);
    Run(1.0f);
    EXPECT_FALSE(runner);  // the wall removed it
    EXPECT_EQ(scores, (std::vector<int>{10}));
    shooter::Enemy* big = MakeEnemy({1, 1, 0}, 10, 60);
    big->Hit(*shot);
    eng->Step(DT);
    EXPECT_EQ(scores, (std::vector<int>{10, 70}));
    EXPECT_EQ(label->text, "Score:70");
}

TEST_F(ShooterTest, BulletsHitTheFirstEnemyTheyTouchOnce) {
    Scene();
    WeaponController::Ins->usingWeapon = WeaponAt("Line1");
    shooter::EnemySpawn::Ins->SetEnabled(false);
    // Two enemies one behind the other straight above the ship: the front one takes the hits.
    Vector3 ship = game->Find("Ship/Weapons")->position();
    engine::Ref<shooter::Enemy> front = MakeEnemy({ship.x, ship.y + 2.0f, 0}, 25, 10);
    engine::Ref<shooter::Enemy> back = MakeEnemy({ship.x, ship.y + 2.3f, 0}, 1000, 10);
    front->Speed = 0;
    back->Speed = 0;
    Run(0.21f + 0.2f);  // one shot, 2 units at 16 per second
    EXPECT_FLOAT_EQ(front->curLife, 15);
    EXPECT_FLOAT_EQ(back->curLife, 1000);
    Run(0.6f);
    EXPECT_FALSE(front);  // three hits: dead
    EXPECT_EQ(scores, (std::vector<int>{10}));
}

TEST_F(ShooterTest, TheBeamHitsEachEnemyInsideItOncePerTick) {
    Scene();
    shooter::EnemySpawn::Ins->SetEnabled(false);
    WeaponController::Ins->SwitchWeapon(WeaponType::Laser);
    Vector3 nose = game->Find("Ship/Weapons")->position();
    engine::Ref<shooter::Enemy> a = MakeEnemy({nose.x, nose.y + 3, 0}, 1000, 1);
    engine::Ref<shooter::Enemy> b = MakeEnemy({nose.x + 0.1f, nose.y + 6, 0}, 1000, 1);
    a->Speed = b->Speed = 0;
    Run(0.25f);  // the beam comes on at 0.2 s
    auto* laser = game->Find("Ship/Weapons/Laser1/Beam")->GetComponent<shooter::Laser>();
    Run(1.0f);
    EXPECT_EQ(laser->attackEnemys.size(), 2u);
    // About 1 s of contact at one tick per 0.2 s (a tick lands on the first frame past it).
    float ticks = (1000 - a->curLife) / 8;
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5);
    EXPECT_FLOAT_EQ(a->curLife, b->curLife);
    engine::Destroy(b->node());
    engine::Destroy(a->node());
    Run(0.1f);
    EXPECT_TRUE(laser->attackEnemys.empty());
    EXPECT_FALSE(laser->needAttack);
    EXPECT_FLOAT_EQ(laser->timer, 0);
}

TEST_F(ShooterTest, AHomingMissileWithoutATargetWaitsAndExpires) {
    Scene();
    shooter::EnemySpawn::Ins->SetEnabled(false);
    WeaponController::Ins->SwitchWeapon(WeaponType::Trace);
    Run(0.21f);
    shooter::TraceBullet* missile = nullptr;
    for (auto* sr : engine::SpriteRenderer::All())
        if (Node* p = sr->node()->parent())
            if (auto* t = p->GetComponent<shooter::TraceBullet>()) missile = t;
    ASSERT_NE(missile, nullptr);
    engine::Ref<shooter::TraceBullet> keep(missile);
    Vector3 at = missile->node()->position();
    Run(1.0f);
    EXPECT_EQ(missile->node()->position(), at);
    // An enemy appears: the missile turns to it and closes in.
    shooter::Enemy* e = MakeEnemy({at.x + 2, at.y + 2, 0}, 1000, 1);
    e->Speed = 0;
    shooter::EnemySpawn::Ins->allBoardEnemy.emplace_back(e);
    Run(0.1f);
    EXPECT_LT(Vector3::Distance(missile->node()->position(), e->node()->position()), 2.83f - 1.0f);
    Run(1.0f);
    EXPECT_FALSE(keep);  // hit or expired: gone within its 2 s
}

TEST_F(ShooterTest, LiftingTheFingerSlowsTheSceneHundredfoldAndTouchingRestoresIt) {
    Scene();
    shooter::EnemySpawn::Ins->SetEnabled(false);
    auto* ship = game->Find("Ship")->GetComponent<shooter::Player>();
    Run(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // untouched: as the scene loaded
    engine::PointerRouter& input = eng->input();
    // Far outside the area: the ship heads for its nearest point, at most MoveSpeed per second.
    input.PointerDown(Screen({10, 10, 0}));
    eng->Step(DT);
    EXPECT_TRUE(ship->isPress);
    Vector3 start = ship->node()->position();
    Run(0.5f);
    Vector3 mid = ship->node()->position();
    EXPECT_NEAR(Vector3::Distance(start, mid), 10 * 0.5f, 0.01f);
    Run(1.0f);
    EXPECT_NEAR(ship->node()->position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(ship->node()->position().y, 4.5f, 1e-4f);
    input.PointerUp(Screen({10, 10, 0}));
    eng->Step(DT);
    EXPECT_FALSE(ship->isPress);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    // Slowed: an enemy moves a hundredth as far, the firing routine waits 100 times as long.
    shooter::Enemy* e = MakeEnemy({0, 3, 0}, 1000, 1);
    e->moveDir = {0, 1, 0};
    int shots = ship->shots();
    Vector3 before = e->node()->position();
    Run(1.0f);
    EXPECT_NEAR(before.y - e->node()->position().y, 3 * 0.01f, 1e-3f);
    EXPECT_LE(ship->shots() - shots, 1);
    // A tap within one frame still ends slowed; a press restores full speed.
    input.PointerDown(Screen({0, 0, 0}));
    input.PointerUp(Screen({0, 0, 0}));
    eng->Step(DT);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    input.PointerDown(Screen({0, 0, 0}));
    eng->Step(DT);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(ship->isPress);
}

TEST_F(ShooterTest, WithoutEnemyDataSpawningStopsWithAnError) {
    engine::LogCapture log;
    Scene();
    WeaponController::Ins->usingWeapon = nullptr;
    game->Find("Data")->GetComponent<shooter::ModEnemy>()->EnemyDatas.clear();
    Run(3.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EnemySpawn: no enemy data"));
    EXPECT_TRUE(shooter::EnemySpawn::Ins->allBoardEnemy.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);  // the routine ended: no second batch
    Run(5.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace

#include "client/native/NativeBackPress.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"

namespace client {

namespace {
struct State {
    // The frame whose Update sees the last release (-1: none).
    int releaseFrame = -1;
    bool android = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void NativeBackPress::BackKeyReleased() {
    // A release counts only for the frame that follows it, so one that no component saw then is
    // not acted on later.
    engine::Engine* eng = engine::Engine::Current();
    S().releaseFrame = eng != nullptr ? eng->clock().frameCount() + 1 : -1;
}
void NativeBackPress::SetRunsOnAndroid(bool android) {
    S().android = android;
}
bool NativeBackPress::RunsOnAndroid() {
    return S().android;
}
void NativeBackPress::Reset() {
    S() = State{};
}

void NativeBackPress::Update() {
    if (!S().android || S().releaseFrame != engine::Engine::Get().clock().frameCount()) return;
    S().releaseFrame = -1;
    if (Client* c = Client::Ins(); c != nullptr && c->Native != nullptr) c->Native->Quit();
}

namespace {
const engine::ProcessState::Registration g_processReset("client::NativeBackPress", &NativeBackPress::Reset);
}

}  // namespace client

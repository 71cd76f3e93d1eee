#include "client/native/NativeBackPress.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"

namespace client {

namespace {
struct State {
    bool released = false;
    bool android = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void NativeBackPress::BackKeyReleased() { S().released = true; }
void NativeBackPress::SetRunsOnAndroid(bool android) { S().android = android; }
void NativeBackPress::Reset() { S() = State{}; }

void NativeBackPress::Update() {
    bool released = S().released;
    S().released = false;
    if (!released || !S().android) return;
    if (Client* c = Client::Ins(); c != nullptr && c->Native != nullptr) c->Native->Quit();
}

}  // namespace client

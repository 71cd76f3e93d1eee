#include "client/native/SNSButton.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/ui/CommonTip.h"

namespace client {

namespace {
void ShowTip(const std::string& text) {
    framework::CommonTip::Show(text);
}
}  // namespace

std::string SNSButton::NetworkName(SNSType type) {
    return type == SNSType::Google ? "Google" : "Facebook";
}

std::string SNSButton::StateKey(SNSType type) {
    return "SNS_" + NetworkName(type);
}

void SNSButton::DeclareFields(engine::FieldBinder& b) {
    b.Enum("type", type, {{"Facebook", SNSType::Facebook}, {"Google", SNSType::Google}});
}

void SNSButton::Start() {
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener holds a Ref instead of this, so a press does nothing once the component is
        // gone.
        engine::Ref<SNSButton> self(this);
        _listener = button->onClick.AddListener([self] {
            if (SNSButton* b = self.Get()) b->OnPress();
        });
    }
    if (framework::PlayerPrefsAES::GetBool(StateKey(type), false)) SetConnectedLook();
}

void SNSButton::SetConnectedLook() {
    if (auto* image = GetComponent<engine::Image>()) image->grey = true;
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(false);
}

void SNSButton::OnPress() {
    Client* c = Client::Ins();
    if (c == nullptr || c->Native == nullptr) return;
    engine::Ref<SNSButton> self(this);
    // Copied because the answer may come after the button is gone; the flag is still stored under
    // the right key.
    const SNSType t = type;
    c->Native->ConnectSNS(NetworkName(t), [self, t](NativeAnswer answer) {
        // An empty answer counts as a failure, as does one whose Status is absent or not true.
        bool ok = answer && (*answer)["Status"]->OptBool(false);
        if (!ok) {
            ShowTip("Connect Failed!");
            return;
        }
        framework::PlayerPrefsAES::SetBool(StateKey(t), true);
        if (SNSButton* b = self.Get()) b->SetConnectedLook();
    });
}

}  // namespace client

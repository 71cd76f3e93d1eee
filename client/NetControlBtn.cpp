#include "client/NetControlBtn.h"

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"

namespace client {

bool NetControlBtn::Supported(NetBtnType type) {
    Client* c = Client::Ins();
    if (c == nullptr || !c->Config) return false;
    switch (type) {
        case NetBtnType::Feedback:
            return c->Config->SupportFeedback;
        case NetBtnType::CDKey:
            return c->Config->SupportCDKey;
        case NetBtnType::SNS:
            return c->Config->SupportSNS;
    }
    return false;
}

void NetControlBtn::DeclareFields(engine::FieldBinder& b) {
    b.Enum("type", type,
           {{"Feedback", NetBtnType::Feedback}, {"CDKey", NetBtnType::CDKey}, {"SNS", NetBtnType::SNS}});
}

void NetControlBtn::Start() {
    Apply();
    if (Client* c = Client::Ins(); c != nullptr && c->Config) {
        engine::Ref<NetControlBtn> self(this);
        _subscription = c->Config->AddOnChange([self] {
            // The lambda tests a Ref instead of using this, so a change does nothing once the Ref
            // gives null.
            if (NetControlBtn* b = self.Get()) b->Apply();
        });
    }
}

void NetControlBtn::Apply() {
    node()->SetActive(Supported(type));
}

void NetControlBtn::OnDestroy() {
    if (_subscription == 0) return;
    if (Client* c = Client::Ins(); c != nullptr && c->Config) c->Config->RemoveOnChange(_subscription);
    _subscription = 0;
}

}  // namespace client

#pragma once
#include "engine/core/Component.h"

namespace engine {
class FieldBinder;
}

namespace client {

// Which setting a network-controlled button follows.
enum class NetBtnType { Feedback = 0, CDKey = 1, SNS = 2 };

// Shows its object only while the matching setting (SupportFeedback, SupportCDKey, SupportSNS)
// is true; applied at start and on every configuration change.
class NetControlBtn : public engine::Component {
public:
    NetBtnType type = NetBtnType::Feedback;

    // The setting of type in the current client's configuration; false without a client.
    static bool Supported(NetBtnType type);
    // Template field "type": "Feedback", "CDKey" or "SNS".
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Apply();
    int _subscription = 0;
};

}  // namespace client

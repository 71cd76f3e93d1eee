#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class FieldBinder;
}

namespace client {

// The social networks a connect button can bind to.
enum class SNSType { Facebook = 0, Google = 1 };

// A connect button for one network (needs an engine::Button on its object). Once connected it
// stays grey and ignores presses; the state is "SNS_<name>" in the AES-protected store.
class SNSButton : public engine::Component {
public:
    SNSType type = SNSType::Facebook;

    // "Facebook" or "Google".
    static std::string NetworkName(SNSType type);
    // "SNS_" + the network's name.
    static std::string StateKey(SNSType type);
    // Template field "type": "Facebook" or "Google".
    void DeclareFields(engine::FieldBinder& b);
    // Asks the host to connect; greys and stores on a true "Status", else shows "Connect Failed!".
    void OnPress();

protected:
    void Start() override;

private:
    void SetConnectedLook();
    int _listener = 0;
};

}  // namespace client

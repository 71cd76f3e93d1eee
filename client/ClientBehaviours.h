#pragma once

namespace client {

// Registers the client's template behaviours by type name: "QRCodeDialog", "QRCodeImage",
// "NetControlBtn", "SNSButton", "NativeBackPress". Once at start-up (again after a registry reset).
class ClientBehaviours {
public:
    static void Register();
};

}  // namespace client

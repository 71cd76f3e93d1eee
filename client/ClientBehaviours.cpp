#include "client/ClientBehaviours.h"

#include "client/NetControlBtn.h"
#include "client/ads/ZunoAdDialog.h"
#include "client/login/ZNPassUI.h"
#include "client/native/NativeBackPress.h"
#include "client/native/QRCodeDialog.h"
#include "client/native/QRCodeImage.h"
#include "client/native/SNSButton.h"
#include "engine/template/Templates.h"

namespace client {

void ClientBehaviours::Register() {
    engine::Templates::RegisterBehaviour<QRCodeDialog>("QRCodeDialog");
    engine::Templates::RegisterBehaviour<ZNPassUI>("ZNPassUI");
    engine::Templates::RegisterBehaviour<WaitTip>("WaitTip");
    engine::Templates::RegisterBehaviour<QRCodeImage>("QRCodeImage");
    engine::Templates::RegisterBehaviour<NetControlBtn>("NetControlBtn");
    engine::Templates::RegisterBehaviour<SNSButton>("SNSButton");
    engine::Templates::RegisterBehaviour<NativeBackPress>("NativeBackPress");
    engine::Templates::RegisterBehaviour<ZunoAdDialog>("ZunoAdDialog");
}

}  // namespace client

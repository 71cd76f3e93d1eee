#pragma once
#include "client/BaseModule.h"

namespace client {

// In-app purchases (Client::Ins()->IAP); starts ready at once.
class IAPModule : public BaseModule {
public:
    // Calls cb at once.
    void Init(InitCallback cb) override;
};

}  // namespace client

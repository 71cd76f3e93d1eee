#pragma once
#include "client/BaseModule.h"

namespace client {

// Advertising (Client::Ins()->Ads); the advertising work is added on top of this start.
class AdsModule : public BaseModule {
public:
    // Calls cb at once.
    void Init(InitCallback cb) override;
};

}  // namespace client

#pragma once
#include "client/BaseModule.h"

namespace client {

// Analytics and the back-end centre (Client::Ins()->Analytcs); starts ready at once.
class AnalytcsModule : public BaseModule {
public:
    // Calls cb at once.
    void Init(InitCallback cb) override;
};

}  // namespace client

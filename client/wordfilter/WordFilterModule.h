#pragma once
#include "client/BaseModule.h"

namespace client {

// The word filter (Client::Ins()->WordFilter); starts ready at once.
class WordFilterModule : public BaseModule {
public:
    // Calls cb at once.
    void Init(InitCallback cb) override;
};

}  // namespace client

/*
 * Init has nothing to wait for and accepts an empty callback.
 */
#include "client/iap/IAPModule.h"

namespace client {

void IAPModule::Init(InitCallback cb) {
    if (cb) cb();
}

}  // namespace client

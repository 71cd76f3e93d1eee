/*
 * Completes its start-up synchronously inside Init; an empty callback is skipped.
 */
#include "client/ads/AdsModule.h"

namespace client {

void AdsModule::Init(InitCallback cb) {
    if (cb) cb();
}

}  // namespace client

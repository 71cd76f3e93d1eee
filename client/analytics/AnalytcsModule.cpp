/*
 * Reports ready from within Init itself, tolerating an empty callback.
 */
#include "client/analytics/AnalytcsModule.h"

namespace client {

void AnalytcsModule::Init(InitCallback cb) {
    if (cb) cb();
}

}  // namespace client

/*
 * Reports start-up as done within Init; an empty cb is skipped.
 */
#include "client/wordfilter/WordFilterModule.h"

namespace client {

void WordFilterModule::Init(InitCallback cb) {
    if (cb) cb();
}

}  // namespace client

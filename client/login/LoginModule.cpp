/*
 * Init returns after running the callback, if one was given.
 */
#include "client/login/LoginModule.h"

namespace client {

void LoginModule::Init(InitCallback cb) {
    if (cb) cb();
}

}  // namespace client

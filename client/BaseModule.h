#pragma once
#include <functional>

namespace client {

// The base of every client module. The client calls Init once, Ready once all modules called
// back, and Destroy when it goes away; all on the main thread.
class BaseModule {
public:
    // Called by a module exactly once when the next module may start.
    using InitCallback = std::function<void()>;

    virtual ~BaseModule() = default;
    // Starts the module; cb must be called once, at once or later from a completion.
    virtual void Init(InitCallback cb) = 0;
    // Runs on every module, in start order, after all of them called back from Init.
    virtual void Ready() {}
    // Runs on every module, in start order, when the client is destroyed.
    virtual void Destroy() {}
};

}  // namespace client

#pragma once

namespace engine {

// The 2D collision world: finds trigger and solid contacts once per physics step.
class Physics2D {
public:
    // Detects contacts and delivers enter/stay/exit callbacks.
    void Step() {}
};

}  // namespace engine

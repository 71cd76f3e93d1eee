#pragma once
#include <memory>

#include "client/ClientEvent.h"

namespace client {

// The game-wide events, made together on first use in the order below.
class EventManager {
public:
    // The shooter's score grew; one int argument: the new total.
    static ClientEvent& playScoreChanged();
    // An enemy was destroyed; the first argument is the enemy.
    static ClientEvent& EnemyDestroyed();
    // The daily tasks' completed count was set; no arguments.
    static ClientEvent& TaskComplete();
    // Forgets the events so the next use makes fresh ones; tests only.
    static void Reset();

private:
    struct Events {
        ClientEvent playScoreChanged;
        ClientEvent EnemyDestroyed;
        ClientEvent TaskComplete;
    };
    static Events& Get();
    static std::unique_ptr<Events> _events;
};

}  // namespace client

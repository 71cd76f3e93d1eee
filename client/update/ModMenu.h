#pragma once
#include <cstdint>

#include "framework/ui/UIMod.h"

namespace client {

// The hot-update manager's check, on the menu module's node (without one no check runs).
class UpdateCheck : public engine::Component {
public:
    // Starts a check; the manager calls ModMenu::OnPassUpdate when it passes.
    virtual void Check() = 0;
};

// The main menu module: the root UI module stack every screen and dialog opens on. Its start makes
// the client and starts it with the update check as the callback; it checks again on resume once
// three hours have passed since the last passed check. Kept across scene loads; its destruction
// empties the localized dictionary, so a restarted first scene loads the tables afresh.
class ModMenu : public framework::UIMod<ModMenu> {
public:
    // Seconds between passed update checks before a resume checks again.
    static constexpr int64_t UPDATE_INTERVAL = 10800;
    // Unix seconds of the last passed update check (0: none yet this run).
    static int64_t passUpdateTime;
    // No passed check.
    static void Reset();

    // Runs the UpdateCheck on this node unless the last passed check is at most UPDATE_INTERVAL
    // seconds old.
    void CheckUpdateIfNeed();
    // The update check passed now.
    void OnPassUpdate();

    // 0 nothing pending, 1 a patch is being fetched, 2 a patch was applied and a restart is due.
    int hasPatch = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    [[maybe_unused]] bool _noCheckLogged = false;
};

}  // namespace client

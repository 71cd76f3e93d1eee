#pragma once
#include <cstdint>

#include "client/update/UpdateManager.h"
#include "engine/ui/Text.h"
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
class ModMenu : public framework::UIMod<ModMenu>, public IUpdateListener {
public:
    // Seconds between passed update checks before a resume checks again.
    static constexpr int64_t UPDATE_INTERVAL = 10800;
    // Unix seconds of the last passed update check (0: none yet this run).
    static int64_t passUpdateTime;
    // No passed check.
    static void Reset();

    // Unless the last passed check is at most UPDATE_INTERVAL seconds old: runs the UpdateCheck on
    // this node when there is one, else asks the update manager (which sends nothing while
    // disabled) at the centre's CheckUpdateURL.
    void CheckUpdateIfNeed();
    // "ver:" + the configuration's Version + "." + the patch version (-1 without a local index).
    static std::string VersionText();

    // The update manager's reports: a passed check (then a restart when a patch was applied), a
    // full package (opened), a patch (fetched), and errors logged as "热更新出错: ".
    void OnPassUpdate() override;
    void OnFindMainUpdate(const std::string& info) override;
    void OnFindPatchUpdate(const std::string& info, float size) override;
    void OnPatchDownloadProgress(const std::string& name, float progress, int current, int total) override;
    void OnPatchDownloadFinish() override;
    void OnError(const std::string& error) override;

    // Shows VersionText when set (the program puts it in a corner of the screen).
    engine::Ref<engine::Text> versionLabel;
    // Turns the update manager on; set by the program from its settings before the menu starts.
    static bool hotUpdateEnabled;

    // 0 nothing pending, 1 a patch is being fetched, 2 a patch was applied and a restart is due.
    int hasPatch = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool _progressLogged = false;
};

}  // namespace client

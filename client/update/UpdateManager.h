#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "framework/json/JToken.h"

namespace client {

enum class UpdateType { NoUpdate = 0, MainPak = 1, Patch = 2 };

// One patched file: the patch version it came with, its size and its MD5 (empty: delete the file).
struct Patch {
    int Version = 0;
    float Size = 0.0f;
    std::string MD5;
};

// A set of patched files with the versions they belong to.
struct PatchIndex {
    int Version = -1;
    int PatchVersion = 0;
    // {0}: the patch's file name, {1}: its version.
    std::string PatchBaseURL;
    std::string PatchInfo = "默认补丁包更新公告";
    std::map<std::string, Patch> Patches;
    float TotalPatchSize = 0.0f;

    // From an update answer's "P" ("URL", "Info"); a missing "Version" reads as appVersion.
    static PatchIndex FromAnswer(const framework::JObject& p, int appVersion);
    // From the local index's JSON ("PatchBaseURL"); none when it is not an object.
    static std::optional<PatchIndex> FromLocalJson(std::string_view json, int appVersion);
    // {"Version", "PatchVersion", "PatchBaseURL", "Patches"}.
    std::string ToLocalJson() const;
    // TotalPatchSize over the patches with an MD5.
    void Recount();
    // The download address of a patch.
    std::string UrlOf(const std::string& name, const Patch& patch) const;
};

struct MainPakIndex {
    int Version = 10000;
    std::string URL;
    std::string Info = "默认整包更新公告";
};

// What the update manager tells its listener.
class IUpdateListener {
public:
    virtual ~IUpdateListener() = default;
    virtual void OnPassUpdate() {}
    virtual void OnFindMainUpdate(const std::string&) {}
    virtual void OnFindPatchUpdate(const std::string&, float) {}
    virtual void OnPatchDownloadProgress(const std::string&, float, int, int) {}
    virtual void OnPatchDownloadFail(const std::string&) {}
    virtual void OnPatchDownloadFinish() {}
    virtual void OnVerifyStart() {}
    virtual void OnVerifyFail() {}
    virtual void OnVerifySuccess() {}
    virtual void OnError(const std::string&) {}
};

// Hot update: asks the back-end centre whether a full package or a resource patch exists,
// downloads patch files flat into the patch directory (a resource path a/b/c is the file
// a_!_b_!_c with its ending), verifies them by MD5 and keeps the local index ".patchIndex" there,
// encrypted like the client configuration. One per process, on the hidden object
// "UpdateManager(AUTO)" kept across scene loads. Disabled, it sends nothing and has no index.
//
// A fetch downloads the whole set into a staging folder first (each file only once its MD5
// matches); a commit record then makes it the next set, and moving the files into place and
// replacing the index finishes it, also at the next Init after a kill. So a kill leaves the old
// set or the new one, never a mix, and a failed fetch changes nothing.
// A patch name that is not a plain file name (absolute, "..", a drive, a backslash or NUL, also
// once "_!_" reads as "/") is refused with one error line and nothing written. Patch addresses
// must be https unless their host is a loopback address.
class UpdateManager : public engine::Component {
public:
    static constexpr const char* INDEX_FILE = ".patchIndex";
    // Downloads of an update in progress wait in this folder; the commit record, written once the
    // whole set is there and verified, makes it the next set.
    static constexpr const char* STAGING_DIR = ".staging";
    static constexpr const char* COMMIT_FILE = ".commit";
    static constexpr const char* FLAT_SEPARATOR = "_!_";
    // Largest patch file accepted.
    static constexpr std::size_t MAX_PATCH_BYTES = 64u * 1024u * 1024u;
    // Most patch entries one index may hold.
    static constexpr std::size_t MAX_PATCHES = 4096;

    // The live instance, made (with its object) when there is none.
    static UpdateManager& Ins();
    static UpdateManager* Current() { return _ins; }

    // The patch directory (the resource loader's); empty: disabled whatever enable says.
    void Init(int versionCode, bool enable, const std::filesystem::path& patchDir);
    // Sends the check unless disabled or one is in flight; listener must outlive the answer or be
    // cleared with ClearListener.
    void CheckUpdate(const std::string& url, framework::JObjectPtr customData, IUpdateListener* listener);
    void ClearListener(IUpdateListener* listener);
    void GoToMainUpdate();
    void GotoPatchUpdate();
    // The local index's patch version, or -1 without one.
    int PatchVersionCode() const { return _local ? _local->PatchVersion : -1; }
    bool isEnable() const { return _enable; }
    bool CheckInFlight() const { return _checking; }
    const std::optional<PatchIndex>& LocalIndex() const { return _local; }

    // The flat file name of a resource path and back; ToPath gives none for an unsafe name.
    static std::string FlatName(std::string_view path);
    static std::optional<std::string> ToPath(std::string_view flatName);
    // http(s) with a host; https unless the host is a loopback address.
    static bool IsAllowedUrl(std::string_view url);

    // Opens a full-package address (the system browser); tests and the program set it.
    std::function<void(const std::string&)> openUrl;

protected:
    void OnAttached() override;
    void OnDetaching() override;

private:
    void SendCheck();
    void OnAnswer(const std::optional<std::string>& error, const std::string& body);
    bool VerifyLocal(std::map<std::string, Patch>& failing) const;
    void FetchNext();
    void FinishFetch();
    static std::optional<std::string> Seal(const PatchIndex& index);
    bool Commit();
    void DropStaging();
    std::filesystem::path StagingDir() const { return _dir / STAGING_DIR; }
    void Error(const std::string& text);
    std::filesystem::path FileOf(const std::string& name) const { return _dir / name; }

    static UpdateManager* _ins;
    bool _enable = false;
    int _versionCode = 0;
    std::filesystem::path _dir;
    std::string _url;
    framework::JObjectPtr _customData;
    IUpdateListener* _listener = nullptr;
    bool _checking = false;
    std::optional<MainPakIndex> _main;
    std::optional<PatchIndex> _new;
    std::optional<PatchIndex> _local;
    // The local index as it will be once the fetch in progress is committed.
    std::optional<PatchIndex> _pending;
    UpdateType _lastType = UpdateType::NoUpdate;
    // The fetch in progress: names still to do, in order, and the count for progress.
    std::vector<std::string> _queue;
    int _fetchTotal = 0;
    int _fetchDone = 0;
};

}  // namespace client

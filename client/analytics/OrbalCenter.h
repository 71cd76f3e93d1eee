#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/json/JToken.h"

namespace client {

// The app's identity as the back-end centre reports it; read each time it is needed.
class OrbalConfig {
public:
    virtual ~OrbalConfig() = default;
    virtual std::string AppID() const = 0;
    virtual std::string UDID() const = 0;
    virtual std::string PkgType() const = 0;
    virtual std::string PkgVersion() const = 0;
    virtual framework::JObjectPtr DeviceInfo() const = 0;
};

// The end of one back-end request: exactly one of a transport error, a service error ("E" of the
// answer, or "Response format error!") and a payload ("P" of the answer, possibly null) is set.
using OrbalCallback =
    std::function<void(const std::optional<std::string>& transportError,
                       const std::optional<std::string>& serviceError, const framework::JTokenPtr& payload)>;

// The back-end centre, one per process (static state that survives a client restart): the
// session record, the append-only event log in files of LOG_BATCH_LIMIT entries under the data
// directory's "orbal/", uploads of that log one batch at a time, the heartbeat, the remote
// configuration, and the request envelope every back-end request uses (a POST of {"P": params}
// as raw DEFLATE; answers {"E": error} or {"P": payload}). With no centre address configured the
// log stays on disk and nothing is sent. Every file is replaced atomically, so a kill leaves each
// one either old or new; an entry is deleted only after the service took it (or by rotation after
// fourteen days). Main thread only.
class OrbalCenter {
public:
    static constexpr int SESSION_INTERVAL = 30;
    static constexpr int LOG_BATCH_LIMIT = 50;
    static constexpr int LOG_SEND_INTERVAL = 5;
    static constexpr std::int64_t LOG_KEEP_SECONDS = 14 * 24 * 3600;
    // Wall seconds a centre request may take before it counts as a transport error, so a stalled
    // peer cannot hold the one upload slot for ever.
    static constexpr double REQUEST_TIMEOUT = 30.0;
    // Largest answer body accepted (the centre's answers are small).
    static constexpr std::size_t MAX_ANSWER_BYTES = 1u << 20;
    // Heartbeat intervals above this are taken as this.
    static constexpr int MAX_HEARTBEAT = 7 * 24 * 3600;
    static constexpr const char* ALIVE_KEY = "X_ALIVE";
    static constexpr const char* OBJECT_NAME = "OrbalCenter";

    // Starts or resumes: reads the stored files on the first call, keeps config, decides whether
    // the stored session goes on (away less than 31 s) or is closed (its close entry carries the
    // old "last") and a new one opened; makes the scene object "OrbalCenter" when none exists;
    // tells the configuration listeners the stored remote configuration.
    static void Init(std::shared_ptr<const OrbalConfig> config);
    // A new user id closes the session of the previous one (if any), opens a new one and logs a
    // login entry; the same id again does nothing.
    static void SetAccount(const std::string& uid, const std::string& name);
    // Does nothing.
    static void SetValid() {}
    // Asks the feedback red-dot state of uid; cb gets the boolean payload, false on any failure.
    static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);
    // One back-end request: POST to base + "/api/" + name in lower case with "." as "/".
    static void RequestAPI(const std::string& name, const framework::JObjectPtr& params, OrbalCallback cb);

    // The update-check address on the back-end origin; none without a centre address.
    static std::optional<std::string> CheckUpdateURL();
    // The feedback page with appId, udid and uid (only uid before Init); none without an address.
    static std::optional<std::string> FeedBackURL();

    // Listeners of the remote configuration (told at Init and after an upload answer carried one).
    static int AddConfigInited(std::function<void(const framework::JObjectPtr&)> listener);
    static void RemoveConfigInited(int id);

    // The request address of name under base.
    static std::string ApiUrl(const std::string& base, const std::string& name);
    // The body of a request: compact {"P": params} as raw DEFLATE.
    static std::string Envelope(const framework::JObjectPtr& params);
    // Reads an answer text the way RequestAPI does: a service error or the payload.
    static void DecodeAnswer(const std::string& text, std::optional<std::string>& serviceError,
                             framework::JTokenPtr& payload);
    // A stored file's text as a JSON array, or (with an error line naming what) an empty one.
    static framework::JArrayPtr ReadArrayText(const std::string& text, const std::string& what);
    // An "hbTime" member as a heartbeat interval: a number from 0 to MAX_HEARTBEAT (a fraction
    // cut off); anything else, negative numbers included, gives 0 (no heartbeat).
    static int HeartbeatOf(const framework::JTokenPtr& hbTime);

    // The state, for the driver's dump and tests.
    static const std::string& SessionID();
    static std::int64_t SessionStart();
    static int HbInterval();
    static bool IsSendingLog();
    static const std::string& CurUid();
    static framework::JObjectPtr Config();
    static int PendingCount();
    static int LogCount();
    // The current log file's full path ("" before the stored values are read).
    static std::string CurLogFile();
    // The log files on disk (or in memory without a data directory), oldest first.
    static std::vector<std::int64_t> LogFiles();
    // Uploads started since the process began, and heartbeats sent.
    static int UploadsSent();
    static int AlivesSent();
    // True once Init ran in this process.
    static bool Started();

    // Starts an upload of the oldest log file when none is in flight; false when none started.
    static bool SendLogs();
    // Writes "X_ALIVE" = now.
    static void WriteAlive();
    // Rewrites the session record with "last" = now.
    static void Touch();

    // Where new session ids come from (32 lower-case hexadecimal digits); none: the system's
    // secure generator, so ids differ between devices and runs.
    static void SetSessionIdSource(std::function<std::string()> source);
    // A reproducible source for runs that must repeat exactly (the headless driver): each id is
    // mixed from seed, the wall clock in milliseconds and a count of ids made.
    static std::function<std::string()> SeededIds(std::uint32_t seed);

    // Back to the state of a new process (no files are touched).
    static void Reset();
};

// The centre's scene object component: the upload, heartbeat and sign-of-life timers on real
// time, Init again on resume, "X_ALIVE" on pause, quit and destruction.
class OrbalCenterBehaviour : public engine::Component {
public:
    // Timers in real seconds, as the centre's frames advance them.
    float heartbeatTimer = 0.0f;
    float checkSendLogTimer = 100.0f;
    std::int64_t lastSendLog = 0;
    float setAliveTimer = 100.0f;

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

}  // namespace client

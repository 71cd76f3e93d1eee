#pragma once
#include "framework/json/JToken.h"

namespace app {

class GameApp;

// The automation driver's view of the game: balances as exact decimal texts, the player level, the
// offered plane and its price text, every hangar place, the runway, the UI stack's pages, and what
// the game did since the previous dump (toasts, analytics events, host calls, sounds), which the
// dump takes and forgets. Screens that are not up read as absent parts (null).
class StateDump {
public:
    static framework::JObjectPtr Take(GameApp& app);
    // The hangar places only: [{"index", "content": "empty"|"plane"|"box", ...}].
    static framework::JArrayPtr Places();
    // The UI stack: [{"groups": [["UI/AlphaBG", "UI/SpeedX2Dialog"], ...]}, ...], bottom page first.
    static framework::JArrayPtr Pages();
    // The rewards and the shop, added to out: "shop" (every plane row: level, how it can be
    // bought, exact price), "airline" (runway and discount levels and their rows), "giftBoxes"
    // and "flyer" (their timers), "fiveRate" (its end); null while the hangar is not up.
    static void Rewards(framework::JObject& out);
    // The web layer: {"origin": text or null, "switchedOff", "reachable", "requests" waiting}.
    static framework::JObjectPtr Network();
    // The arcade shooter, null while its scene is not up: {"ship": [x, y], "pressed", "timeScale",
    // "weaponType", "weaponLevel", "enemiesAlive", "score"}.
    static framework::JObjectPtr Shooter();
    // The back-end centre: {"started", "sessionId" (null before a session), "sessionStart",
    // "uid" (null before an account), "logEntries" in the current log file, "pending" entries
    // waiting for an upload in flight, "logFiles" on disk, "uploading", "uploadsSent",
    // "heartbeat" interval in seconds (0: none), "alivesSent"}.
    static framework::JObjectPtr Centre();
    // The daily features: {"tasks": [{"type", "name", "progress", "target", "complete", "claimed"}]
    // or null, "completeNotClaimed", "sign": {"streak", "todayTaken", "lastSignTime"} or null,
    // "spin": {"sector", "prize" of the last finished spin or null, "open", "spinning", "angle"}}.
    static framework::JObjectPtr Daily();
    // The login: {"provider": "zuno" | "host" | null (no login data), "openId" (the account's open id
    // is present; never its value), "bound" (the account service's real-name binding), "useZuno",
    // "screen": the account screen's visible panel or null, "waiting" (its waiting indicator shows)}.
    // Never the token, the password or a card number.
    static framework::JObjectPtr Login();
};

}  // namespace app

// The bridge to the host activity. Every game request becomes a call of a
// named host method; without an activity (another platform) calls are
// ignored and static calls give safe defaults. The host's answers arrive as
// named messages with one text (Receive), each answering the one pending
// question of its kind.
#pragma once

#include "game/host/HostActivity.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class AndroidPlugin {
public:
    static inline const char* StaticClass = "com.zorvangames.plugin.MainActivity";
    // The activity; none on platforms without a host.
    static inline HostActivity* MainActivity = nullptr;

    enum class AndroidPermission {
        ACCESS_COARSE_LOCATION = 0,
        ACCESS_FINE_LOCATION,
        ADD_VOICEMAIL,
        BODY_SENSORS,
        CALL_PHONE,
        CAMERA,
        GET_ACCOUNTS,
        PROCESS_OUTGOING_CALLS,
        READ_CALENDAR,
        READ_CALL_LOG,
        READ_CONTACTS,
        READ_EXTERNAL_STORAGE,
        READ_PHONE_STATE,
        READ_SMS,
        RECEIVE_MMS,
        RECEIVE_SMS,
        RECEIVE_WAP_PUSH,
        RECORD_AUDIO,
        SEND_SMS,
        USE_SIP,
        WRITE_CALENDAR,
        WRITE_CALL_LOG,
        WRITE_CONTACTS,
        WRITE_EXTERNAL_STORAGE,
    };
    // "android.permission." + the value's name; empty out of range.
    static std::string PermissionText(AndroidPermission permission);

    using BoolCallBack = std::function<void(bool)>;
    // The pending answers: one of each kind; a new question replaces a pending one.
    static inline BoolCallBack AdPermissionCallBack;
    static inline BoolCallBack CheckAppInstalledCallBack;
    // What each pending question asked (the permission text, the package id): an answer that
    // names another key is an answer to an earlier question and is ignored.
    static inline std::string AdPermissionKey;
    static inline std::string CheckAppInstalledKey;
    // An answer carrying its question's key: "key|True".
    static std::string KeyedAnswer(const std::string& key, bool value);
    // The name of the bridge's scene object, where the host sends its answers.
    static inline std::string ObjectName = "AndroidPlugin";

    // Short toasts ("showToast" with duration 0); nothing without an activity.
    static void Log(const std::string& message);
    static void LogError(const std::string& message);

    static void ShowExitMessage(const std::string& title, const std::string& content);
    static void ShowForceUpgradeMessage(const std::string& title, const std::string& content);
    static void ShowOptionalUpgradeMessage(const std::string& title, const std::string& content);
    static void CheckInstalledProgram(const std::string& bundleId, BoolCallBack callBack);
    static void InviteFriends(const std::string& content);
    // Puts a text on the device's clipboard ("copyText"); the caller tells the player.
    static void CopyText(const std::string& text);
    static void ShowTelegramChannel();
    // A channel named by an event; the caller has checked the id.
    static void ShowTelegramChannel(const std::string& channelId);
    static void ShowSupport();
    static void ShowInstagramChannel();
    static void ShowApp(const std::string& bundleID);
    static void RateUs();
    static void OurGames();

    // Static calls of the host class. Without an activity (or when the host throws): the
    // empty text, not permitted, and a permission question answered false on the next frame.
    static std::string GetKeyValue(const std::string& key);
    static bool IsPermitted(AndroidPermission permission);
    static void RequestPermission(AndroidPermission permission, BoolCallBack callBack);

    // A message from the host: "MessageRecieved", "onPermissionFinished" or
    // "onAppCheckedInstall" with its text: "True"/"False", or "key|True" naming the question.
    // An answer that is not "true"/"false" (any case) still calls and clears its callback, with
    // false. An answer naming another key than the pending question's is ignored. Unknown
    // names are logged and ignored.
    static void Receive(const std::string& message, const std::string& text);
    // "True"/"false" in any letter case; nullopt otherwise.
    static std::optional<bool> ParseBool(std::string_view text);
    // A host's answer delivered on the next frame (hosts that answer at once use this).
    static void Post(const std::string& message, const std::string& text);
    // Runs the answers put off to the next frame (the game loop calls it once a frame).
    static void Update();

    // Calls an instance method; an exception is shown as a toast.
    static void CallPluginFunc(const std::string& functionName, const HostArgs& args);

    // What the host calls need from other subsystems; the game manager wires them at start
    // from the store record, the database and the dictionary.
    static inline std::function<std::string()> StoreName = [] { return std::string("GooglePlay"); };
    static inline std::function<std::string()> BundleID = [] { return std::string(); };
    static inline std::function<std::string(const char* dicKey)> Text = [](const char* key) {
        return std::string(key);
    };
    static inline std::function<std::string()> TelegramChannelID = [] { return std::string(); };
    static inline std::function<std::string()> TelegramSupportID = [] { return std::string(); };
    static inline std::function<std::string()> InstagramID = [] { return std::string(); };
    // The maker's developer page in the GooglePlay store (a setting).
    static inline std::string GooglePlayDeveloperPage =
        "https://play.google.com/store/apps/developer?id=mirelgames";
    // Adds to an analytics tag ("Show_APP_..."); the analytics wire it.
    static inline std::function<void(const std::string& tag, int amount)> AddTag;
    // Writes a line to the game's log (the logging subsystem wires it).
    static inline std::function<void(const std::string& message)> LogMessage;

    // Forgets pending answers and wiring (tests, the end of a run).
    static void Reset();
};

/*
 * Turns game requests into named calls on the host activity, and the host's text messages back
 * into callbacks. CallPluginFunc carries the one-way requests and does nothing without an
 * activity. The app check and the permission request store a callback and a key before the host is
 * asked; Receive compares the key, then Answer empties the slot and runs the callback. Answers
 * produced on this side wait in a queue that Update drains through Receive, so they take the same
 * path as the host's own.
 */
#include "game/host/AndroidPlugin.h"

#include <array>
#include <cctype>
#include <exception>
#include <utility>
#include <vector>

namespace {

// Indexed by the numeric value of AndroidPermission, so both lists must keep the same order and
// length: RECORD_AUDIO is 17 in the enum and entry 17 here. An entry inserted in only one of them
// would make later permissions ask for the wrong name.
constexpr std::array<const char*, 24> PermissionNames = {
    "ACCESS_COARSE_LOCATION",
    "ACCESS_FINE_LOCATION",
    "ADD_VOICEMAIL",
    "BODY_SENSORS",
    "CALL_PHONE",
    "CAMERA",
    "GET_ACCOUNTS",
    "PROCESS_OUTGOING_CALLS",
    "READ_CALENDAR",
    "READ_CALL_LOG",
    "READ_CONTACTS",
    "READ_EXTERNAL_STORAGE",
    "READ_PHONE_STATE",
    "READ_SMS",
    "RECEIVE_MMS",
    "RECEIVE_SMS",
    "RECEIVE_WAP_PUSH",
    "RECORD_AUDIO",
    "SEND_SMS",
    "USE_SIP",
    "WRITE_CALENDAR",
    "WRITE_CALL_LOG",
    "WRITE_CONTACTS",
    "WRITE_EXTERNAL_STORAGE",
};

// Answers put off to the next frame: (message, text).
std::vector<std::pair<std::string, std::string>>& Deferred() {
    // Built on first use, so a Post made during static initialization already finds a queue.
    static std::vector<std::pair<std::string, std::string>> queue;
    return queue;
}

void WriteLog(const std::string& message) {
    if (AndroidPlugin::LogMessage)
        AndroidPlugin::LogMessage(message);
}

// Calls and clears a pending answer; the slot is free again before the callback runs, so the
// callback may ask the next question.
void Answer(AndroidPlugin::BoolCallBack& slot, bool value) {
    AndroidPlugin::BoolCallBack callBack = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly.
    slot = nullptr;
    if (!callBack)
        return;
    // An exception from the callback stops here and is logged; otherwise it would leave Update's
    // loop and drop the answers still to be delivered in that frame.
    try {
        callBack(value);
    } catch (const std::exception& e) {
        WriteLog(std::string("Host answer callback failed: ") + e.what());
    }
}

} // namespace

std::string AndroidPlugin::PermissionText(AndroidPermission permission) {
    // A negative value wraps to a huge unsigned index, so the one comparison below rejects both
    // ends of the range.
    const auto index = static_cast<std::size_t>(permission);
    if (index >= PermissionNames.size())
        return {};
    return std::string("android.permission.") + PermissionNames[index];
}

void AndroidPlugin::CallPluginFunc(const std::string& functionName, const HostArgs& args) {
    if (!MainActivity)
        return;
    try {
        MainActivity->Call(functionName, args);
    } catch (const std::exception& e) {
        Log(e.what());
    }
}

void AndroidPlugin::Log(const std::string& message) {
    if (!MainActivity)
        return;
    // Calls the host directly instead of through CallPluginFunc, which reports its own failures
    // with Log: a failing toast would otherwise recurse without end.
    try {
        MainActivity->Call("showToast", {message, 0});
    } catch (const std::exception&) {
        // A toast that cannot be shown has nowhere else to go.
    }
}

void AndroidPlugin::LogError(const std::string& message) {
    Log(message);
}

void AndroidPlugin::ShowExitMessage(const std::string& title, const std::string& content) {
    CallPluginFunc("showExitMessage", {title, content, Text("sys_ok")});
}

void AndroidPlugin::ShowForceUpgradeMessage(const std::string& title, const std::string& content) {
    // The host reads arguments by position: package id, title, content, button, store. The
    // optional variant below has a second button, which moves the store from index 4 to index 5.
    CallPluginFunc("showUpgradeMessage", {BundleID(), title, content, Text("sys_ok"), StoreName()});
}

void AndroidPlugin::ShowOptionalUpgradeMessage(const std::string& title, const std::string& content) {
    CallPluginFunc("showOptionalUpgradeMessage",
                   {BundleID(), title, content, Text("sys_upgrade"), Text("sys_continue"), StoreName()});
}

// Receive splits this text again at its last bar, so the value must come last: "com.a.b" with
// false gives "com.a.b|False".
std::string AndroidPlugin::KeyedAnswer(const std::string& key, bool value) {
    return key + "|" + (value ? "True" : "False");
}

void AndroidPlugin::CheckInstalledProgram(const std::string& bundleId, BoolCallBack callBack) {
    // Callback and key are set before the host is called, so even an answer delivered during the
    // call would find its question.
    CheckAppInstalledCallBack = std::move(callBack);
    CheckAppInstalledKey = bundleId;
    if (!MainActivity) {
        // Queued rather than answered here, so the callback runs from Update and not inside the
        // caller's own call.
        Deferred().emplace_back("onAppCheckedInstall", KeyedAnswer(bundleId, false));
        return;
    }
    CallPluginFunc("isAppAvailable", {ObjectName, bundleId});
}

void AndroidPlugin::InviteFriends(const std::string& content) {
    CallPluginFunc("inviteFriend", {content});
}

void AndroidPlugin::CopyText(const std::string& text) {
    CallPluginFunc("copyText", {text});
}

void AndroidPlugin::ShowTelegramChannel() {
    ShowTelegramChannel(TelegramChannelID());
}

void AndroidPlugin::ShowTelegramChannel(const std::string& channelId) {
    CallPluginFunc("showTelegramChannel", {channelId});
}

void AndroidPlugin::ShowSupport() {
    CallPluginFunc("showTelegramChannel", {TelegramSupportID()});
}

void AndroidPlugin::ShowInstagramChannel() {
    CallPluginFunc("showInstagramChannel", {InstagramID()});
}

void AndroidPlugin::ShowApp(const std::string& bundleID) {
    // The tag is named from outside text: only letters, digits and "_" make it in (an id's dots
    // are dropped, as is anything else).
    std::string tag = "Show_APP_";
    // The cast to unsigned char matters: std::isalnum is undefined for negative char values.
    // "com.foo.bar" becomes the tag "Show_APP_comfoobar", while the host still gets the id
    // unchanged.
    for (char c : bundleID)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            tag += c;
    if (AddTag)
        AddTag(tag, 1);
    CallPluginFunc("showApp", {bundleID, StoreName()});
}

void AndroidPlugin::RateUs() {
    CallPluginFunc("rateUsOnStore", {BundleID(), StoreName()});
}

void AndroidPlugin::OurGames() {
    const std::string store = StoreName();
    // The first argument depends on the store: the game's own package id for Myket, a fixed
    // developer id for CafeBazaar. GooglePlay opens a complete address instead, and any other
    // store name does nothing.
    if (store == "Myket")
        CallPluginFunc("ourGames", {BundleID(), store});
    else if (store == "CafeBazaar")
        CallPluginFunc("ourGames", {std::string("mirelgames"), store});
    else if (store == "GooglePlay")
        CallPluginFunc("openUrl", {GooglePlayDeveloperPage});
}

std::string AndroidPlugin::GetKeyValue(const std::string& key) {
    if (!MainActivity)
        return {};
    try {
        return MainActivity->CallStaticText("getKeyValue", {key});
    } catch (const std::exception& e) {
        WriteLog(std::string("getKeyValue failed: ") + e.what());
        return {};
    }
}

bool AndroidPlugin::IsPermitted(AndroidPermission permission) {
    // A value outside the enum gives an empty text, which counts as not permitted without asking
    // the host.
    const std::string text = PermissionText(permission);
    if (!MainActivity || text.empty())
        return false;
    try {
        return MainActivity->CallStaticBool("hasPermission", {text});
    } catch (const std::exception& e) {
        WriteLog(std::string("hasPermission failed: ") + e.what());
        return false;
    }
}

void AndroidPlugin::RequestPermission(AndroidPermission permission, BoolCallBack callBack) {
    // A permission already held is answered at once, inside this call, and leaves any pending
    // question untouched.
    if (IsPermitted(permission)) {
        if (callBack)
            callBack(true);
        return;
    }
    AdPermissionCallBack = std::move(callBack);
    const std::string text = PermissionText(permission);
    AdPermissionKey = text;
    bool asked = false;
    if (MainActivity && !text.empty()) {
        try {
            // The returned bool is not used; what counts is that the call did not throw. The
            // player's decision arrives later as "onPermissionFinished".
            MainActivity->CallStaticBool("requestPermission", {text});
            asked = true;
        } catch (const std::exception& e) {
            WriteLog(std::string("requestPermission failed: ") + e.what());
        }
    }
    // Nobody will answer: the question is answered "not permitted" on the next frame.
    if (!asked)
        Deferred().emplace_back("onPermissionFinished", KeyedAnswer(text, false));
}

// The whole text has to match, with no trimming: "TRUE" gives true, but "true " gives nullopt.
std::optional<bool> AndroidPlugin::ParseBool(std::string_view text) {
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return std::nullopt;
}

void AndroidPlugin::Receive(const std::string& message, const std::string& text) {
    // "key|value" names the question answered; a bare value answers the pending one.
    const auto bar = text.rfind('|');
    // The split is at the last bar, so a key may itself contain bars: "a|b|True" gives key "a|b"
    // and value "True". "|False" gives an empty key, which is still a key and matches the one
    // stored for an out-of-range permission.
    const std::optional<std::string> key =
        bar == std::string::npos ? std::nullopt : std::optional<std::string>(text.substr(0, bar));
    const std::string valueText = bar == std::string::npos ? text : text.substr(bar + 1);
    if (message == "MessageRecieved") {
        WriteLog("Message Recieved :\n" + text);
    } else if (message == "onPermissionFinished") {
        // If CAMERA is asked and then RECORD_AUDIO, a late CAMERA answer ends here and the
        // RECORD_AUDIO callback stays pending. A repeated answer with the current key passes, but
        // finds the slot already empty.
        if (key && *key != AdPermissionKey) {
            WriteLog("Permission answer for an earlier question ignored: " + *key);
            return;
        }
        const auto value = ParseBool(valueText);
        if (!value)
            WriteLog("Permission answer not understood: " + text);
        // An unreadable value counts as a refusal, so the callback still runs and does not stay
        // pending.
        Answer(AdPermissionCallBack, value.value_or(false));
    } else if (message == "onAppCheckedInstall") {
        WriteLog(text);
        if (key && *key != CheckAppInstalledKey) {
            WriteLog("App check answer for an earlier question ignored: " + *key);
            return;
        }
        const auto value = ParseBool(valueText);
        Answer(CheckAppInstalledCallBack, value.value_or(false));
    } else {
        WriteLog("Unknown host message: " + message);
    }
}

void AndroidPlugin::Post(const std::string& message, const std::string& text) {
    Deferred().emplace_back(message, text);
}

void AndroidPlugin::Update() {
    // The queue is taken out before the loop because callbacks may ask again and append to it.
    // Those new entries wait for the next Update, and the loop never walks a vector that is
    // growing.
    auto due = std::move(Deferred());
    Deferred().clear();
    for (const auto& [message, text] : due)
        Receive(message, text);
}

void AndroidPlugin::Reset() {
    AdPermissionCallBack = nullptr;
    CheckAppInstalledCallBack = nullptr;
    AdPermissionKey.clear();
    CheckAppInstalledKey.clear();
    // Queued answers go too; one left behind could answer a later question that has the same key.
    Deferred().clear();
}

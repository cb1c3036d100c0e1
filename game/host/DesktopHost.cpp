/*
 * Carries out the host activity's named methods with desktop means: message boxes, clipboard, web
 * pages and quitting, all through DesktopServices. Call picks the action by method name and reads
 * its arguments by position, so the order must match what AndroidPlugin sends. Answers to
 * questions go back through AndroidPlugin::Post and reach their callbacks on a later Update.
 */
#include "game/host/DesktopHost.h"

#include "engine/core/Log.h"
#include "game/host/AndroidPlugin.h"

#include <stdexcept>

namespace {

// A missing argument or one of another type throws; for calls made through CallPluginFunc the
// message ends up as a toast.
std::string Text(const HostArgs& args, std::size_t i) {
    if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
        throw std::invalid_argument("argument " + std::to_string(i) + " is not a text");
    return std::get<std::string>(args[i]);
}

} // namespace

std::string DesktopHost::StorePage(const std::string& store, const std::string& bundleId) {
    if (bundleId.empty())
        return {};
    if (store == "GooglePlay")
        return "https://play.google.com/store/apps/details?id=" + bundleId;
    if (store == "CafeBazaar")
        return "https://cafebazaar.ir/app/" + bundleId;
    if (store == "Myket")
        return "https://myket.ir/app/" + bundleId;
    // This one leads to a search with the id as the term, not to the app's own page.
    if (store == "AppleStore")
        return "https://apps.apple.com/search?term=" + bundleId;
    return {};
}

std::string DesktopHost::TelegramPage(const std::string& channelId) {
    return channelId.empty() ? std::string() : "https://t.me/" + channelId;
}

std::string DesktopHost::InstagramPage(const std::string& id) {
    return id.empty() ? std::string() : "https://www.instagram.com/" + id;
}

std::string DesktopHost::DeveloperPage(const std::string& store, const std::string& developerId) {
    if (developerId.empty())
        return {};
    // GooglePlay has no case here because OurGames sends that store's page through "openUrl".
    if (store == "CafeBazaar")
        return "https://cafebazaar.ir/developer/" + developerId;
    if (store == "Myket")
        return "https://myket.ir/developer/" + developerId;
    return {};
}

void DesktopHost::Open(const std::string& url) {
    if (url.empty()) {
        engine::Log::Warning("[host] nothing to open");
        return;
    }
    // A failure is only logged, so the caller carries on: a forced upgrade still quits when its
    // page cannot be opened.
    if (!m_services.OpenURL(url))
        engine::Log::Warning("[host] could not open " + url);
}

void DesktopHost::Call(const std::string& method, const HostArgs& args) {
    // Only the method: its arguments can carry the client id (the locked dialog's title) or an
    // invitation with the player's code.
    engine::Log::Info("[host] " + method);
    if (method == "showToast") {
        m_services.Toast(Text(args, 0));
    } else if (method == "showExitMessage") {
        // The chosen button is ignored: the game quits even when the box was closed or could not
        // be shown (-1).
        m_services.Ask(Text(args, 0), Text(args, 1), {Text(args, 2)});
        m_services.Quit();
    } else if (method == "showUpgradeMessage") {
        m_services.Ask(Text(args, 1), Text(args, 2), {Text(args, 3)});
        // The page is opened before Quit, again whatever the box returned.
        Open(StorePage(Text(args, 4), Text(args, 0)));
        m_services.Quit();
    } else if (method == "showOptionalUpgradeMessage") {
        // Index 0 is the upgrade button. Continue (1) and a closed box (-1) both let the game go
        // on.
        if (m_services.Ask(Text(args, 1), Text(args, 2), {Text(args, 3), Text(args, 4)}) == 0)
            Open(StorePage(Text(args, 5), Text(args, 0)));
    } else if (method == "isAppAvailable") {
        // No phone apps on a desktop.
        AndroidPlugin::Post("onAppCheckedInstall", AndroidPlugin::KeyedAnswer(Text(args, 1), false));
    } else if (method == "inviteFriend") {
        // The toast tells the player to paste, so it appears only once the text is really on the
        // clipboard.
        if (m_services.SetClipboard(Text(args, 0)))
            m_services.Toast(InvitationCopied);
        else
            engine::Log::Warning("[host] the invitation could not be copied");
    } else if (method == "copyText") {
        if (!m_services.SetClipboard(Text(args, 0)))
            engine::Log::Warning("[host] the text could not be copied");
    } else if (method == "showTelegramChannel") {
        Open(TelegramPage(Text(args, 0)));
    } else if (method == "showInstagramChannel") {
        Open(InstagramPage(Text(args, 0)));
    } else if (method == "showApp" || method == "rateUsOnStore") {
        // Both methods send the package id first and the store second, the reverse of StorePage's
        // parameters.
        Open(StorePage(Text(args, 1), Text(args, 0)));
    } else if (method == "ourGames") {
        Open(DeveloperPage(Text(args, 1), Text(args, 0)));
    } else if (method == "openUrl") {
        Open(Text(args, 0));
    } else {
        // CallPluginFunc catches this, so a method name without a branch here shows as a toast.
        throw std::invalid_argument("no host method " + method);
    }
}

std::string DesktopHost::CallStaticText(const std::string& method, const HostArgs&) {
    engine::Log::Info("[host] " + method);
    // A desktop keeps no host key values.
    return {};
}

bool DesktopHost::CallStaticBool(const std::string& method, const HostArgs& args) {
    // Read before the method is looked at, so every static bool call needs a text as its first
    // argument.
    const std::string permission = Text(args, 0);
    if (method == "hasPermission")
        return m_granted.contains(permission);
    if (method == "requestPermission") {
        // A desktop grants what a phone would ask the player for; the answer comes next frame.
        m_granted.insert(permission);
        // Posted instead of delivered, so the callback runs after RequestPermission has returned.
        // The key is the same permission text that RequestPermission stored, which is how Receive
        // accepts it. Later requests for this permission find it in m_granted and are answered at
        // once.
        AndroidPlugin::Post("onPermissionFinished", AndroidPlugin::KeyedAnswer(permission, true));
        return true;
    }
    throw std::invalid_argument("no host static method " + method);
}

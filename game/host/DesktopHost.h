// The desktop stand-in for the host activity: it does on a desktop what the
// phone's activity does, through DesktopServices (the game's toast, message
// boxes, the system's URL opener and clipboard, quitting). The services are
// an interface so the composition root can give SDL's and tests a recorder.
#pragma once

#include "game/host/HostActivity.h"

#include <set>
#include <string>
#include <vector>

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    virtual void Toast(const std::string& text) = 0;
    // A modal message box; returns the index of the button chosen (-1: closed, or none shown).
    virtual int Ask(const std::string& title, const std::string& content,
                    const std::vector<std::string>& buttons) = 0;
    virtual bool OpenURL(const std::string& url) = 0;
    virtual bool SetClipboard(const std::string& text) = 0;
    // Ends the game as a player leaving it does.
    virtual void Quit() = 0;
};

class DesktopHost : public HostActivity {
public:
    explicit DesktopHost(DesktopServices& services) : m_services(services) {}

    void Call(const std::string& method, const HostArgs& args) override;
    std::string CallStaticText(const std::string& method, const HostArgs& args) override;
    bool CallStaticBool(const std::string& method, const HostArgs& args) override;

    // The web page of an app in a store ("GooglePlay", "CafeBazaar", "Myket", "AppleStore");
    // empty for an unknown store or an empty id.
    static std::string StorePage(const std::string& store, const std::string& bundleId);
    static std::string TelegramPage(const std::string& channelId);
    static std::string InstagramPage(const std::string& id);
    static std::string DeveloperPage(const std::string& store, const std::string& developerId);

    // Shown after an invitation was put on the clipboard.
    static constexpr const char* InvitationCopied = "Invitation copied: paste it to a friend";

private:
    void Open(const std::string& url);
    DesktopServices& m_services;
    std::set<std::string> m_granted;
};

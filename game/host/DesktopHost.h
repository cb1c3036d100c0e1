// The desktop stand-in for the host activity: toasts and dialogs go to the
// engine log, so a desktop run shows what a phone would have shown.
#pragma once

#include "game/host/HostActivity.h"

class DesktopHost : public HostActivity {
public:
    void Call(const std::string& method, const HostArgs& args) override;
    std::string CallStaticText(const std::string& method, const HostArgs& args) override;
    bool CallStaticBool(const std::string& method, const HostArgs& args) override;

    static std::string Describe(const std::string& method, const HostArgs& args);
};

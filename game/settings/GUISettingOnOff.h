// The control of an on/off setting: it holds the setting's identity only.
#pragma once

#include "engine/scene/Component.h"

#include <string>

class GUISettingOnOff : public engine::ComponentT<GUISettingOnOff> {
public:
    std::string Name;
    bool DefaultValue = false;

    void Initialize(const std::string& name, bool defaultValue) {
        Name = name;
        DefaultValue = defaultValue;
    }
};

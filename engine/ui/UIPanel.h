// A widget that groups others: its depth sorts everything below it before their own depths
// (a popup panel of depth 10 is drawn over a screen of depth 0 whatever their widgets' depths
// are), and with `clipping` nothing below it is drawn or hit outside its rectangle (a hard
// edge, through the GL scissor). Its alpha, like any
// widget's, multiplies down the tree. It draws nothing itself.
#pragma once

#include "engine/ui/UIWidget.h"

namespace engine {

class UIPanel : public ComponentT<UIPanel, UIWidget> {
public:
    bool clipping = false;
};

} // namespace engine

// Drives the numbers of the top bar: every frame the displayed gold and oil glide towards the
// profile's values (a tenth of the way per 0.01 s, snapping when closer than 5), shown without
// decimals; and the level and name labels on request.
#pragma once

#include "engine/scene/Component.h"

class GUITopContainer;

class GUIFiller : public engine::ComponentT<GUIFiller> {
public:
    static inline GUIFiller* Me = nullptr;

    float GoldAmount = -1.0f; // displayed values; -1 makes them run up after start-up
    float OilAmount = -1.0f;
    GUITopContainer* Top = nullptr; // the bar written to (the manager's TopWidget when unset)

    // "Lv {0:N0}" of the profile's level into the top bar.
    static void UpdateClientLevel();
    // The profile's name (through LangFix) into the top bar, the home screen and the player
    // properties popup.
    static void UpdateClientName();

    // The label names other screens carry for the player's name (home, client properties).
    static inline const char* const NameLabels[] = {"lblHomeClientName", "lblPropClientName"};

    // One step of a counter: `shown` moved towards `target` by clamp01(10 dt) of the way, exact
    // once within 5.
    static float Glide(float shown, float target, float dt);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

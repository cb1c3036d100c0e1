/*
 * Turns a bike class, a bike number or a race scene number into the colours and shape settings
 * that the game draws with. Unknown input falls back to a default entry, so callers need no error
 * path. ClassOfBike looks in the loaded CommonDB::Bikes before its built-in list, and its result
 * is the kind of string PaintForClass expects. LookForScene builds its table from MakeLook on the
 * first call and hands out references into it, while the bike functions return copies.
 */
#include "game/visuals/VisualPalette.h"

#include "game/db/CommonDB.h"

#include <array>

namespace {

// Alpha is fixed at 1, so every colour built through this helper is opaque.
constexpr glm::vec4 C(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// The shipped database's classes by bike UID, for when no database is loaded (tests, tools).
constexpr std::array<const char*, 13> kBuiltinClass = {"C", "A", "C", "B", "SS", "A", "SS",
                                                       "C", "B", "S", "A", "B",  "S"};

// Fills a look in layers: the initialisers in TrackLook, then the shared day colours, then the
// overrides of one scene. A field that a case leaves out keeps its shared value, so editing a
// shared default also changes each scene that doesn't override it. Most colours have no
// initialiser in TrackLook and must be set before the switch, or a scene that skips them would
// carry indeterminate values.
TrackLook MakeLook(int scene) {
    TrackLook l;
    // Shared defaults: a clear day.
    l.skyZenith = C(0.20f, 0.45f, 0.85f);
    l.skyHorizon = C(0.70f, 0.82f, 0.95f);
    l.skyGround = C(0.35f, 0.40f, 0.30f);
    l.fog = C(0.70f, 0.80f, 0.90f);
    l.ambient = C(0.42f, 0.45f, 0.50f);
    l.sunColor = C(1.0f, 0.96f, 0.88f);
    l.ground = C(0.33f, 0.58f, 0.25f);
    l.groundAlt = C(0.40f, 0.64f, 0.28f);
    l.road = C(0.30f, 0.30f, 0.32f);
    l.roadLine = C(0.95f, 0.95f, 0.92f);
    l.verge = C(0.36f, 0.60f, 0.28f);
    l.runoff = C(0.40f, 0.62f, 0.30f);
    l.barrier = C(0.75f, 0.76f, 0.78f);
    l.barrierStripe = C(0.85f, 0.15f, 0.12f);
    switch (scene) {
    case 1: // old town: warm late afternoon between stone and plaster
        l.setting = "city";
        l.skyZenith = C(0.35f, 0.50f, 0.80f);
        l.skyHorizon = C(0.98f, 0.80f, 0.60f);
        l.fog = C(0.90f, 0.78f, 0.65f);
        // Fog is linear between the two distances: with 60 and 500, a point 280 m away is half
        // fogged.
        l.fogStart = 60.0f;
        l.fogEnd = 500.0f;
        l.sunColor = C(1.0f, 0.82f, 0.60f);
        // Directions here are not unit length (this one is 0.85 long), so code that needs a unit
        // vector has to normalise it. A negative y means that the light travels downwards.
        l.sunDirection = {-0.6f, -0.45f, 0.4f};
        l.ambient = C(0.45f, 0.40f, 0.40f);
        l.ground = C(0.55f, 0.52f, 0.48f);
        l.groundAlt = C(0.60f, 0.56f, 0.50f);
        l.road = C(0.26f, 0.26f, 0.28f);
        l.verge = C(0.62f, 0.60f, 0.56f);  // pavement
        l.runoff = C(0.58f, 0.55f, 0.50f); // cobbles
        l.barrier = C(0.80f, 0.78f, 0.72f);
        l.barrierStripe = C(0.20f, 0.35f, 0.70f);
        break;
    case 2: // harbour front: bright seaside noon, blue water by the quays
        l.setting = "harbour";
        l.skyZenith = C(0.10f, 0.40f, 0.90f);
        l.skyHorizon = C(0.62f, 0.85f, 1.0f);
        l.fog = C(0.70f, 0.86f, 0.98f);
        // Only the far end moves; fogStart keeps the 120 m of TrackLook, which leaves the near
        // view clear.
        l.fogEnd = 1100.0f;
        l.sunDirection = {0.2f, -0.9f, 0.3f};
        l.ground = C(0.80f, 0.74f, 0.58f); // sand and paving
        l.groundAlt = C(0.85f, 0.80f, 0.64f);
        l.verge = C(0.85f, 0.84f, 0.80f);
        l.runoff = C(0.78f, 0.72f, 0.58f);
        l.barrier = C(0.95f, 0.95f, 0.95f);
        l.barrierStripe = C(0.10f, 0.30f, 0.75f);
        l.water = true;
        l.waterDrop = 2.0f;
        break;
    case 3: // valley run: green fields under a soft blue sky
        // The shared defaults are the valley look, so nothing else is overridden. LookForScene
        // relies on this case for its fallback entry too.
        l.setting = "valley";
        break;
    case 4: // pine pass: cool misty mountain air, dark forest
        l.setting = "pine";
        l.skyZenith = C(0.40f, 0.52f, 0.65f);
        l.skyHorizon = C(0.78f, 0.82f, 0.86f);
        l.fog = C(0.76f, 0.80f, 0.84f);
        l.fogStart = 30.0f;
        l.fogEnd = 380.0f;
        l.sunColor = C(0.90f, 0.92f, 1.0f);
        l.sunIntensity = 0.8f;
        l.ambient = C(0.45f, 0.50f, 0.55f);
        l.ground = C(0.20f, 0.34f, 0.22f);
        l.groundAlt = C(0.55f, 0.57f, 0.58f); // scree
        l.verge = C(0.22f, 0.38f, 0.24f);
        l.runoff = C(0.45f, 0.45f, 0.44f);
        l.barrier = C(0.70f, 0.72f, 0.74f);
        l.barrierStripe = C(0.95f, 0.85f, 0.15f);
        // Scenes that don't set this keep 0, which means no land rising beside the road.
        l.terrain = 6.0f;
        break;
    case 5: // red canyon: hot orange rock and a dusty sky
        l.setting = "canyon";
        l.skyZenith = C(0.30f, 0.55f, 0.85f);
        l.skyHorizon = C(0.98f, 0.78f, 0.55f);
        l.fog = C(0.95f, 0.72f, 0.50f);
        l.fogStart = 80.0f;
        l.fogEnd = 700.0f;
        l.sunColor = C(1.0f, 0.88f, 0.70f);
        l.sunDirection = {0.5f, -0.75f, -0.3f};
        l.ambient = C(0.50f, 0.40f, 0.35f);
        l.ground = C(0.75f, 0.38f, 0.20f);
        l.groundAlt = C(0.82f, 0.48f, 0.26f);
        l.road = C(0.36f, 0.32f, 0.30f);
        l.verge = C(0.80f, 0.55f, 0.35f);
        l.runoff = C(0.85f, 0.60f, 0.40f);
        l.barrier = C(0.70f, 0.66f, 0.60f);
        l.barrierStripe = C(0.25f, 0.20f, 0.18f);
        l.terrain = 14.0f;
        break;
    case 6: // ghost highway: blue dusk, lamps lit along the lanes
        l.setting = "highway";
        l.skyZenith = C(0.08f, 0.08f, 0.25f);
        l.skyHorizon = C(0.45f, 0.30f, 0.55f);
        l.skyGround = C(0.10f, 0.10f, 0.14f);
        l.fog = C(0.28f, 0.22f, 0.38f);
        l.fogStart = 60.0f;
        l.fogEnd = 650.0f;
        l.sunColor = C(0.65f, 0.55f, 0.85f);
        l.sunIntensity = 0.6f;
        l.sunDirection = {-0.3f, -0.5f, -0.8f};
        l.ambient = C(0.30f, 0.28f, 0.42f);
        l.ground = C(0.18f, 0.20f, 0.22f);
        l.groundAlt = C(0.22f, 0.24f, 0.26f);
        l.road = C(0.20f, 0.20f, 0.23f);
        l.roadLine = C(1.0f, 0.85f, 0.30f);
        l.verge = C(0.35f, 0.35f, 0.38f);
        l.runoff = C(0.25f, 0.27f, 0.28f);
        l.barrier = C(0.55f, 0.56f, 0.60f);
        l.barrierStripe = C(0.95f, 0.65f, 0.10f);
        // The flag is about the lamps; the dusk itself comes from the sky, sun and ambient colours
        // set above, so the two have to be changed together.
        l.night = true;
        break;
    case 7: // volcano road: black basalt, a smoky red-orange sky
        l.setting = "volcano";
        l.skyZenith = C(0.25f, 0.12f, 0.12f);
        l.skyHorizon = C(0.85f, 0.40f, 0.20f);
        l.skyGround = C(0.12f, 0.08f, 0.07f);
        l.fog = C(0.55f, 0.30f, 0.22f);
        l.fogStart = 40.0f;
        l.fogEnd = 500.0f;
        l.sunColor = C(1.0f, 0.60f, 0.40f);
        l.sunIntensity = 0.9f;
        l.ambient = C(0.40f, 0.28f, 0.25f);
        l.ground = C(0.14f, 0.12f, 0.12f);
        l.groundAlt = C(0.24f, 0.16f, 0.14f);
        l.road = C(0.22f, 0.21f, 0.22f);
        l.verge = C(0.30f, 0.22f, 0.20f);
        l.runoff = C(0.18f, 0.15f, 0.15f);
        l.barrier = C(0.45f, 0.42f, 0.40f);
        l.barrierStripe = C(0.95f, 0.45f, 0.10f);
        l.terrain = 4.0f;
        break;
    case 8: // eagle ridge: clifftops high over a deep blue sea, crisp light
        l.setting = "ridge";
        l.skyZenith = C(0.05f, 0.30f, 0.75f);
        l.skyHorizon = C(0.80f, 0.90f, 1.0f);
        l.fog = C(0.78f, 0.88f, 0.98f);
        l.fogEnd = 1400.0f;
        l.sunDirection = {0.4f, -0.7f, 0.6f};
        l.ground = C(0.52f, 0.62f, 0.36f);
        l.groundAlt = C(0.62f, 0.60f, 0.55f);
        l.verge = C(0.58f, 0.66f, 0.40f);
        l.runoff = C(0.60f, 0.64f, 0.45f);
        l.barrier = C(0.82f, 0.84f, 0.86f);
        l.barrierStripe = C(0.10f, 0.45f, 0.25f);
        l.water = true;
        l.waterDrop = 40.0f;
        break;
    // LookForScene passes just 1 to 8, so its table never gets here. Another number would yield
    // the shared defaults with the "valley" setting name.
    default:
        break;
    }
    return l;
}

} // namespace

// Matches are exact and case-sensitive: "ss" or an empty string reaches the last return, just as
// "C" does.
ClassPaint PaintForClass(const std::string& c) {
    if (c == "B")
        return {C(0.12f, 0.38f, 0.85f), C(0.95f, 0.95f, 0.97f)};
    if (c == "A")
        return {C(0.96f, 0.50f, 0.08f), C(0.12f, 0.12f, 0.14f)};
    if (c == "S")
        return {C(0.82f, 0.08f, 0.10f), C(0.97f, 0.97f, 0.97f)};
    if (c == "SS")
        return {C(0.10f, 0.10f, 0.12f), C(0.92f, 0.72f, 0.18f)};
    return {C(0.50f, 0.78f, 0.18f), C(0.96f, 0.96f, 0.94f)}; // C
}

// The first database row with this UID and a non-empty class wins. A row whose class is empty is
// passed over, so the built-in list can still answer. With no database, 4 gives "SS", while 13 and
// -1 give "C".
std::string ClassOfBike(int uid) {
    for (const auto& b : CommonDB::Bikes)
        if (b.UID == uid && !b.Class.empty())
            return b.Class;
    // The sign is tested before the cast, because a negative number turned into size_t would
    // become a huge index.
    if (uid >= 0 && uid < static_cast<int>(kBuiltinClass.size()))
        return kBuiltinClass[static_cast<std::size_t>(uid)];
    return "C";
}

// The rows are positional and follow the field order of BikeStyle: fairing, tank length, tank
// height, tail rise, muffler, accent, frame, screen. Reordering those fields could swap values
// without a compile error. Row 4, for example, has a full fairing, a 0.60 m tank, one muffler each
// side and a 0.22 m screen.
BikeStyle StyleOfBike(int uid) {
    // Each model its own silhouette and trim within its class's paint.
    static const BikeStyle styles[13] = {
        {0, 0.46f, 0.20f, 0.06f, 0, C(0.96f, 0.96f, 0.94f), C(0.20f, 0.20f, 0.22f),
         0.00f}, // 0 naked commuter
        {1, 0.56f, 0.25f, 0.10f, 2, C(0.12f, 0.12f, 0.14f), C(0.55f, 0.56f, 0.58f), 0.14f}, // 1 big twin
        {2, 0.48f, 0.21f, 0.14f, 0, C(0.95f, 0.90f, 0.20f), C(0.15f, 0.15f, 0.16f), 0.16f}, // 2 small racer
        {1, 0.52f, 0.23f, 0.11f, 0, C(0.95f, 0.95f, 0.97f), C(0.18f, 0.18f, 0.20f), 0.15f}, // 3 middleweight
        {2, 0.60f, 0.26f, 0.12f, 2, C(0.92f, 0.72f, 0.18f), C(0.30f, 0.30f, 0.32f), 0.22f}, // 4 hyperbike
        {1, 0.58f, 0.27f, 0.06f, 2, C(0.75f, 0.76f, 0.80f), C(0.22f, 0.22f, 0.24f), 0.28f}, // 5 tourer
        {2, 0.62f, 0.24f, 0.16f, 1, C(0.85f, 0.15f, 0.15f), C(0.12f, 0.12f, 0.13f), 0.20f}, // 6 rare hyper
        {0, 0.47f, 0.21f, 0.10f, 1, C(0.15f, 0.15f, 0.16f), C(0.60f, 0.20f, 0.15f), 0.00f}, // 7 light naked
        {2, 0.52f, 0.22f, 0.15f, 1, C(0.95f, 0.95f, 0.97f), C(0.20f, 0.20f, 0.22f), 0.18f}, // 8 revver
        {2, 0.55f, 0.23f, 0.16f, 0, C(0.10f, 0.10f, 0.12f), C(0.25f, 0.25f, 0.27f), 0.19f}, // 9 superbike
        {1, 0.56f, 0.24f, 0.12f, 1, C(0.96f, 0.92f, 0.80f), C(0.70f, 0.55f, 0.20f), 0.16f}, // 10 premium
        {0, 0.50f, 0.22f, 0.14f, 1, C(0.10f, 0.10f, 0.12f), C(0.85f, 0.30f, 0.10f), 0.00f}, // 11 triple naked
        {1, 0.60f, 0.25f, 0.06f, 2, C(0.15f, 0.20f, 0.55f), C(0.62f, 0.62f, 0.66f), 0.10f}, // 12 razor
    };
    // The literal 13 has to follow the array size. Unlike ClassOfBike, this doesn't consult the
    // database, so a bike with a higher number takes the shape of row 0.
    if (uid >= 0 && uid < 13)
        return styles[uid];
    return styles[0];
}

// The table is a function-local static: the lambda runs once, on the first call, with
// initialisation that the language makes thread-safe. Returned references stay valid until the
// program's statics are destroyed, so callers may keep them.
const TrackLook& LookForScene(int sceneNo) {
    static const std::array<TrackLook, 9> looks = [] {
        std::array<TrackLook, 9> a;
        // Slot 0 holds a second copy of the valley look for numbers out of range; slots 1 to 8
        // match the scene numbers directly.
        for (int i = 0; i < 9; ++i)
            a[static_cast<std::size_t>(i)] = MakeLook(i == 0 ? 3 : i);
        return a;
    }();
    // Scene 9 or -1 gets slot 0. That is a different object from slot 3 with equal contents, so
    // looks shouldn't be compared by address.
    if (sceneNo < 1 || sceneNo > 8)
        return looks[0];
    return looks[static_cast<std::size_t>(sceneNo)];
}

/*
 * Turns the JSON text of a track into a TrackDef, checking every field on the way. ReadTrackFile
 * loads the bytes and hands them to ParseTrack, which opens an ObjectReader for the document and
 * one for each nested object. Each reader notes the keys it was asked for, so Finish has to come
 * after the last read of that object or a valid key would be refused. Optional fields fall back to
 * the defaults already held by the TrackDef structures. The first problem throws a TrackError with
 * the source and field path, so a partly filled track is never returned.
 */
#include "game/tracks/TrackReader.h"

#include "game/tracks/TrackError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {

using nlohmann::json;

// Reads the fields of one JSON object, remembering which keys were used so that unknown
// (usually misspelt) keys can be refused at the end.
class ObjectReader {
public:
    // Keeps a reference to the value, so the parsed document must outlive the reader; the source
    // and path are copied. The object check comes first because the lookups by key rely on it.
    ObjectReader(const json& value, std::string source, std::string path)
        : m_value(value), m_source(std::move(source)), m_path(std::move(path)) {
        if (!m_value.is_object())
            Fail(m_path, "must be an object");
    }

    // Never returns, which lets callers use a pointer or value straight after their check. An
    // empty field path stands for the document itself.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw TrackError(m_source + ": " + (field.empty() ? std::string("(document)") : field) + ": " + what);
    }
    // Builds the path shown in messages: key "width" in the reader for "points[4]" becomes
    // "points[4].width", and at the top level it is just "width".
    std::string Field(const std::string& key) const { return m_path.empty() ? key : m_path + "." + key; }

    const json* Find(const std::string& key) {
        // The key is marked even when it is absent; Finish only looks at keys the object really
        // has.
        m_used.insert(key);
        auto it = m_value.find(key);
        return it == m_value.end() ? nullptr : &*it;
    }
    const json& Require(const std::string& key) {
        const json* v = Find(key);
        if (!v)
            Fail(Field(key), "is missing");
        return *v;
    }

    // The value overloads check a JSON value already in hand, such as a list entry, under a given
    // field name. The overloads taking a key look it up first and then come here. Both bounds are
    // allowed.
    double Number(const json& v, const std::string& field, double lo, double hi) const {
        if (!v.is_number())
            Fail(field, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            std::ostringstream s;
            s << "must be a number between " << lo << " and " << hi;
            Fail(field, s.str());
        }
        return d;
    }
    float Number(const std::string& key, double lo, double hi) {
        return static_cast<float>(Number(Require(key), Field(key), lo, hi));
    }
    // The fallback applies only when the key is absent. A key present with null is an error,
    // because null is not a number. The fallback itself is not checked against the range.
    float Number(const std::string& key, double lo, double hi, float fallback) {
        const json* v = Find(key);
        return v ? static_cast<float>(Number(*v, Field(key), lo, hi)) : fallback;
    }
    int Integer(const json& v, const std::string& field, int lo, int hi) const {
        // A number written with a decimal point is refused even if it is whole: 5 passes and 5.0
        // does not.
        if (!v.is_number_integer())
            Fail(field, "must be a whole number");
        // The range is checked before narrowing to int, so 4294967297 is refused instead of
        // wrapping to 1.
        const auto i = v.get<long long>();
        if (i < lo || i > hi)
            Fail(field,
                 "must be a whole number between " + std::to_string(lo) + " and " + std::to_string(hi));
        return static_cast<int>(i);
    }
    int Integer(const std::string& key, int lo, int hi) { return Integer(Require(key), Field(key), lo, hi); }
    int Integer(const std::string& key, int lo, int hi, int fallback) {
        const json* v = Find(key);
        return v ? Integer(*v, Field(key), lo, hi) : fallback;
    }
    bool Bool(const std::string& key, bool fallback) {
        const json* v = Find(key);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            Fail(Field(key), "must be true or false");
        return v->get<bool>();
    }
    // A required text must be present and not empty. An optional one may be empty, and the
    // fallback is used only when the key is absent.
    std::string Text(const std::string& key, bool required, std::string fallback = {}) {
        const json* v = required ? &Require(key) : Find(key);
        if (!v)
            return fallback;
        if (!v->is_string())
            Fail(Field(key), "must be a text");
        std::string s = v->get<std::string>();
        if (required && s.empty())
            Fail(Field(key), "must not be empty");
        return s;
    }
    // Returns null only for an absent optional list, which is why callers passing required as true
    // dereference the result directly. The pointer refers into the parsed document. The minimum
    // size also applies to an optional list that is present.
    const json* Array(const std::string& key, bool required, std::size_t minSize = 0) {
        const json* v = required ? &Require(key) : Find(key);
        if (!v)
            return nullptr;
        if (!v->is_array())
            Fail(Field(key), "must be a list");
        if (v->size() < minSize)
            Fail(Field(key), "must hold at least " + std::to_string(minSize) + " entries");
        return v;
    }
    // Refuses keys no reader asked for.
    void Finish() const {
        for (auto it = m_value.begin(); it != m_value.end(); ++it)
            if (!m_used.count(it.key()))
                Fail(Field(it.key()), "is not a known field");
    }

    const std::string& source() const { return m_source; }

private:
    const json& m_value;
    std::string m_source;
    std::string m_path;
    std::set<std::string> m_used;
};

std::string Indexed(const std::string& field, std::size_t i) {
    return field + "[" + std::to_string(i) + "]";
}

// Compares the text with ToString of each allowed value, so spelling and case must match exactly.
// The names tried are collected for the message: "Blue" as a light is answered with "is not one of
// Green, Yellow, Orange, Red". Only values in the caller's list are accepted, so a new enumerator
// must be added there too.
template <class E>
E EnumByName(const ObjectReader& r, const std::string& field, const std::string& name,
             std::initializer_list<E> values) {
    std::string known;
    for (E e : values) {
        if (name == ToString(e))
            return e;
        known += (known.empty() ? "" : ", ") + std::string(ToString(e));
    }
    r.Fail(field, "\"" + name + "\" is not one of " + known);
}

constexpr double MaxCoord = 20000;  // metres from the origin
constexpr double MaxDistance = 1e5; // metres along the line (checked against the length when baked)

void ReadSide(ObjectReader& top, const std::string& key, TrackSideDef& side) {
    // An absent side keeps its defaults, and so does each field missing from a side that is
    // present.
    const json* v = top.Find(key);
    if (!v)
        return;
    ObjectReader r(*v, top.source(), top.Field(key));
    side.verge = r.Number("verge", 0, 10, side.verge);
    side.runoff = r.Number("runoff", 0, 50, side.runoff);
    side.barrier = r.Bool("barrier", side.barrier);
    r.Finish();
}

} // namespace

TrackDef ParseTrack(std::string_view text, const std::string& source) {
    // Declared ahead of the readers because they and the list references below point into it.
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Parser errors are turned into TrackError so that callers have one exception type to
        // handle.
        throw TrackError(source + ": not valid JSON: " + e.what());
    }

    TrackDef def;
    def.source = source;
    ObjectReader top(doc, source, "");
    // With both bounds at 1, any other format number is refused before the rest is read.
    def.format = top.Integer("format", 1, 1);
    def.name = top.Text("name", true);
    def.scene = top.Integer("scene", 1, 99);
    def.character = top.Text("character", false);
    // The road width for every point that does not give its own, so it must be read before the
    // points.
    const float width = top.Number("width", 4, 40);

    const json& points = *top.Array("points", true, 4);
    for (std::size_t i = 0; i < points.size(); ++i) {
        ObjectReader r(points[i], source, Indexed("points", i));
        TrackControlPoint p;
        p.x = r.Number("x", -MaxCoord, MaxCoord);
        p.z = r.Number("z", -MaxCoord, MaxCoord);
        p.y = r.Number("y", -2000, 5000, 0);
        p.width = r.Number("width", 4, 40, width);
        p.bank = r.Number("bank", -15, 15, 0);
        r.Finish();
        def.points.push_back(p);
    }

    // The track length is not known here, so distances are only checked against the general limit.
    def.startAt = top.Number("start", 0, MaxDistance, 0);

    if (const json* v = top.Find("surfaces")) {
        ObjectReader r(*v, source, "surfaces");
        ReadSide(r, "left", def.left);
        ReadSide(r, "right", def.right);
        r.Finish();
    }
    if (const json* v = top.Find("barrier")) {
        ObjectReader r(*v, source, "barrier");
        def.barrierHeight = r.Number("height", 0.3, 10, def.barrierHeight);
        def.barrierThickness = r.Number("thickness", 0.1, 5, def.barrierThickness);
        r.Finish();
    }
    if (const json* v = top.Find("waypoints")) {
        ObjectReader r(*v, source, "waypoints");
        def.waypointSpacing = r.Number("spacing", 4, 60, def.waypointSpacing);
        def.lanes = r.Integer("lanes", 2, 9, def.lanes);
        def.laneFraction = r.Number("laneFraction", 0, 0.5, def.laneFraction);
        r.Finish();
    }
    if (const json* v = top.Find("lights")) {
        ObjectReader r(*v, source, "lights");
        def.autoLights = r.Bool("auto", def.autoLights);
        if (const json* zones = r.Array("zones", false)) {
            for (std::size_t i = 0; i < zones->size(); ++i) {
                const std::string field = Indexed("lights.zones", i);
                ObjectReader z((*zones)[i], source, field);
                TrackLightZone zone;
                // from may be greater than to, which means a zone across the start line, so the
                // order is not checked.
                zone.from = z.Number("from", 0, MaxDistance);
                zone.to = z.Number("to", 0, MaxDistance);
                zone.light = EnumByName(z, z.Field("light"), z.Text("light", true),
                                        {Waypoint::LIGHT::Green, Waypoint::LIGHT::Yellow,
                                         Waypoint::LIGHT::Orange, Waypoint::LIGHT::Red});
                z.Finish();
                def.lights.push_back(zone);
            }
        }
        r.Finish();
    }
    if (const json* v = top.Find("signs")) {
        ObjectReader r(*v, source, "signs");
        def.autoSigns = r.Bool("auto", def.autoSigns);
        if (const json* marks = r.Array("marks", false)) {
            for (std::size_t i = 0; i < marks->size(); ++i) {
                ObjectReader m((*marks)[i], source, Indexed("signs.marks", i));
                TrackSignMark mark;
                mark.at = m.Number("at", 0, MaxDistance);
                mark.sign =
                    EnumByName(m, m.Field("sign"), m.Text("sign", true),
                               {Waypoint::SIGN::None, Waypoint::SIGN::SharpRight, Waypoint::SIGN::SharpLeft,
                                Waypoint::SIGN::MildRight, Waypoint::SIGN::MildLeft});
                m.Finish();
                def.signs.push_back(mark);
            }
        }
        r.Finish();
    }

    const json& checkpoints = *top.Array("checkpoints", true, 1);
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        const std::string field = Indexed("checkpoints", i);
        // Checkpoints are bare numbers, not objects, so the top reader checks each value under a
        // field name built by hand.
        const float at = static_cast<float>(top.Number(checkpoints[i], field, 0, MaxDistance));
        if (i == 0 && at != 0)
            top.Fail(field, "the first checkpoint is the start/finish line and must be at 0");
        // Equal distances are refused as well: 0, 400, 400 fails at checkpoints[2]. The test on i
        // keeps back() from being called on an empty list.
        if (i > 0 && at <= def.checkpoints.back())
            top.Fail(field, "checkpoints must be in driving order (each farther along than the one before)");
        def.checkpoints.push_back(at);
    }

    if (const json* v = top.Find("grid")) {
        ObjectReader r(*v, source, "grid");
        def.grid.slots = r.Integer("slots", 1, 64, def.grid.slots);
        def.grid.side = r.Number("side", 0, 20, def.grid.side);
        def.grid.spacing = r.Number("spacing", 1, 20, def.grid.spacing);
        def.grid.behind = r.Number("behind", 0, 200, def.grid.behind);
        r.Finish();
    }

    if (const json* scenery = top.Array("scenery", false)) {
        for (std::size_t i = 0; i < scenery->size(); ++i) {
            ObjectReader r((*scenery)[i], source, Indexed("scenery", i));
            TrackSceneryDef s;
            // Any text that is not empty is accepted as a kind; only the side is held to fixed
            // words.
            s.kind = r.Text("kind", true);
            s.from = r.Number("from", 0, MaxDistance);
            s.to = r.Number("to", 0, MaxDistance);
            s.spacing = r.Number("spacing", 2, 1000, s.spacing);
            s.side = r.Text("side", false, s.side);
            if (s.side != "left" && s.side != "right" && s.side != "both")
                r.Fail(r.Field("side"), "must be \"left\", \"right\" or \"both\"");
            s.offset = r.Number("offset", 0, 200, s.offset);
            s.scale = r.Number("scale", 0.1, 20, s.scale);
            r.Finish();
            def.scenery.push_back(s);
        }
    }

    const json& intro = *top.Array("intro", true, 1);
    for (std::size_t i = 0; i < intro.size(); ++i) {
        const std::string field = Indexed("intro", i);
        ObjectReader r(intro[i], source, field);
        TrackCameraKeyDef k;
        k.time = r.Number("time", 0, 120);
        k.at = r.Number("at", 0, MaxDistance);
        k.side = r.Number("side", -200, 200, k.side);
        k.height = r.Number("height", 0.5, 500, k.height);
        k.lookAt = r.Number("lookAt", 0, MaxDistance);
        r.Finish();
        if (i == 0 && k.time != 0)
            r.Fail(r.Field("time"), "the first intro key must be at time 0");
        // Times must rise strictly, so no two neighbouring keys share a time and the difference
        // between them is never zero.
        if (i > 0 && k.time <= def.intro.back().time)
            r.Fail(r.Field("time"), "intro keys must be in time order");
        def.intro.push_back(k);
    }

    // Has to stay last: every top-level section, including the optional ones, must have been
    // looked up by now or its key would be reported as unknown.
    top.Finish();
    return def;
}

TrackDef ReadTrackFile(const std::filesystem::path& path) {
    // Messages about the content name only the file, while the two read errors below also give the
    // full path.
    const std::string source = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TrackError(source + ": cannot open " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw TrackError(source + ": cannot read " + path.string());
    // An empty file arrives here as empty text and is refused as invalid JSON.
    return ParseTrack(text.str(), source);
}

// The commands of the drive protocol, one member each; DriveSession::Execute turns what they
// return (or refuse) into the answer line.
#include "game/cli/DriveSession.h"

#include "engine/platform/WindowLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIWidget.h"
#include "game/cli/GameView.h"
#include "game/menus/GUIManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using drive::Json;

namespace {

// Only the wording of refusals uses this list; the chain of comparisons in Dispatch decides what
// runs. A new command needs an entry in both, or scripts are told of a command that is refused, or
// never told of one that works.
constexpr const char* Commands =
    "state, widgets, texts, tap, type, key, wait, until, autopilot, ride, screenshot, quit";

// A field of the command: absent, or of the kind asked for (a refusal otherwise).
const Json* Field(const Json& command, const char* key, Json::value_t kind, const char* kindName) {
    // The result points into `command`, so it lives only as long as that object. A key that is
    // present with the value null counts as present and is refused for its kind; only a missing
    // key gives nullptr.
    auto it = command.find(key);
    if (it == command.end())
        return nullptr;
    // number_float stands for any number here. The parser stores 1 as an integer and 1.0 as a
    // float, so comparing the types exactly would refuse {"seconds":1}.
    const bool number = kind == Json::value_t::number_float;
    // std::invalid_argument and not Refusal, because Refusal is private to DriveSession and out of
    // reach of these free functions; Dispatch turns the one into the other.
    if (number ? !it->is_number() : it->type() != kind)
        throw std::invalid_argument(std::string("\"") + key + "\" must be " + kindName + ", not " +
                                    it->dump());
    return &*it;
}

std::optional<std::string> Text(const Json& command, const char* key) {
    const Json* f = Field(command, key, Json::value_t::string, "a text");
    return f ? std::optional<std::string>(f->get<std::string>()) : std::nullopt;
}

// Both bounds are allowed values. A value outside them is refused, not clamped: steer 1.5 with
// bounds -1 and 1 answers that "steer" must be between -1 and 1, not 1.5.
std::optional<double> Number(const Json& command, const char* key, double min, double max) {
    const Json* f = Field(command, key, Json::value_t::number_float, "a number");
    if (!f)
        return std::nullopt;
    const double v = f->get<double>();
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream s;
        s << "\"" << key << "\" must be between " << min << " and " << max << ", not " << f->dump();
        throw std::invalid_argument(s.str());
    }
    return v;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// The name a section or popup goes by in the protocol, among the menus' own.
bool KnownSection(const std::string& name) {
    // The walk ends at OnlineMission, so a section placed after it in the enum would be refused by
    // "until" unless this bound moves with it.
    for (int s = 0; s <= static_cast<int>(SECTION::OnlineMission); ++s)
        if (name == SectionName(static_cast<SECTION>(s)))
            return true;
    return false;
}

bool KnownPopup(const std::string& name) {
    // Starts at 1, so the name of the popup value 0 is not accepted; PrivacyPolicy is the upper
    // end, with the same care needed when the enum grows.
    for (int p = 1; p <= static_cast<int>(POPUP::PrivacyPolicy); ++p)
        if (name == PopupName(static_cast<POPUP>(p)))
            return true;
    return false;
}

} // namespace

// Picks the member for "do" and hands back its result, which Execute merges into the answer. A
// Refusal passes straight through the catch below, and other exceptions go on to Execute, which
// reports them as a failed command.
Json DriveSession::Dispatch(const Json& command) {
    try {
        const std::optional<std::string> what = Text(command, "do");
        if (!what)
            throw Refusal{"the object has no \"do\" naming the command (one of " + std::string(Commands) +
                          ")"};
        const std::string& d = *what;
        if (d == "state")
            return State();
        if (d == "widgets")
            return Widgets();
        if (d == "texts")
            return Texts(command);
        if (d == "tap")
            return Tap(command);
        if (d == "type")
            return Type(command);
        if (d == "key")
            return Key(command);
        if (d == "wait")
            return Wait(command);
        if (d == "until")
            return Until(command);
        if (d == "autopilot")
            return Autopilot(command);
        if (d == "ride")
            return Ride(command);
        if (d == "screenshot")
            return Screenshot(command);
        if (d == "quit") {
            // Only a flag: this command is still answered, then the loop in Run ends and the
            // saving happens there. Wait, Until and Settle also stop running frames once it is
            // set.
            m_quit = true;
            return Json::object();
        }
        throw Refusal{"there is no command " + Quoted(d) + "; the commands are " + Commands};
    } catch (const std::invalid_argument& e) {
        throw Refusal{e.what()};
    }
}

Json DriveSession::State() {
    return drive::StateJson(m_world);
}

// Lists the same controls that FindControl searches, so a name or path reported here can be used
// in a tap as long as no frame has changed the screen.
Json DriveSession::Widgets() {
    Json list = Json::array();
    for (const engine::UIControlInfo& c : engine::UIInspector::VisibleControls(m_world))
        list.push_back(drive::ControlJson(c));
    return Json{{"widgets", std::move(list)}};
}

Json DriveSession::Texts(const Json& command) {
    const std::string under = Text(command, "under").value_or("");
    Json list = Json::array();
    for (const engine::UITextInfo& t : engine::UIInspector::VisibleTexts(m_world)) {
        // "under" is a plain prefix of characters, not of whole path parts: "Menu/Item" keeps
        // "Menu/Item/Label" and "Menu/Item2" alike. Left out or empty, it keeps every visible
        // text.
        if (!under.empty() && t.path.compare(0, under.size(), under) != 0)
            continue;
        list.push_back(Json{{"name", t.name},
                            {"path", t.path},
                            {"text", t.text},
                            {"uid", t.uid ? Json(*t.uid) : Json(nullptr)}});
    }
    return Json{{"texts", std::move(list)}};
}

engine::UIControlInfo DriveSession::FindControl(const Json& command) {
    const std::optional<std::string> name = Text(command, "name");
    const std::optional<std::string> path = Text(command, "path");
    const std::optional<std::string> text = Text(command, "text");
    std::optional<int> uid;
    if (const Json* u = Field(command, "uid", Json::value_t::number_float, "a whole number")) {
        // Field lets any number through, so 3.5 has to be stopped here; 3.0 is refused too, being
        // stored as a float.
        if (!u->is_number_integer())
            throw Refusal{"\"uid\" must be a whole number, not " + u->dump()};
        uid = u->get<int>();
    }
    // Counts the ways given: a name with a path makes 2 and none makes 0, and both are refused, so
    // that no order of precedence has to be guessed by the script. "uid" is not counted, as it
    // only narrows a name.
    const int ways = (name ? 1 : 0) + (path ? 1 : 0) + (text ? 1 : 0);
    if (ways != 1)
        throw Refusal{"say which widget with exactly one of \"name\", \"path\" or \"text\" (and \"uid\" with "
                      "\"name\")"};
    if (uid && !name)
        throw Refusal{"\"uid\" goes with \"name\": the name of the widget in the row of that uid"};

    const std::vector<engine::UIControlInfo> visible = engine::UIInspector::VisibleControls(m_world);
    // The top-most match: what a finger on it would press.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        if ((name && it->name == *name && (!uid || it->uid == uid)) || (path && it->path == *path) ||
            (text && it->text == *text))
            return *it;
    }
    // Exactly one of the three is set at this point, so the last branch can read `text` without a
    // check.
    std::string what = name   ? "named " + Quoted(*name)
                       : path ? "at path " + Quoted(*path)
                              : "showing " + Quoted(*text);
    if (uid)
        what += " with uid " + std::to_string(*uid);
    // Tells a misspelled widget from one that exists but cannot be tapped now. A search by text
    // gets no such hint.
    std::string hidden;
    if (name || path)
        for (const engine::UIWidget* w : m_world.FindObjectsOfType<engine::UIWidget>(true)) {
            const std::string& n = w->gameObject().name();
            // A path is compared by its last part only: "Menu/Play" fits a widget named "Play"
            // because it ends with "/Play". The hint therefore speaks of a widget of that name,
            // not of that exact path.
            if (name ? n == *name : *path == n || path->ends_with("/" + n)) {
                hidden = " (there is one, but it is hidden, covered, faded out or off the screen)";
                break;
            }
        }
    throw Refusal{"no visible widget " + what + hidden + "; visible: " + drive::DescribeControls(visible)};
}

Json DriveSession::Tap(const Json& command) {
    const engine::UIControlInfo control = FindControl(command);
    // Read before the frame runs, so a "settle" of the wrong kind is refused without the tap
    // having been made.
    const Json* settle = Field(command, "settle", Json::value_t::boolean, "true or false");
    // Asked before the tap, since the tap may change or close the very menu it lands on. The
    // answer gives this name so a script can see when something other than the named control takes
    // the touch.
    const std::string hit = engine::UIInspector::HitName(*control.root, control.centre);
    engine::UIRoot* root = control.root;
    const glm::vec2 at = control.centre;
    Frame([root, at](engine::InputState& input) { engine::UIInspector::Tap(input, *root, at); });
    // Settling is the default, so the next command meets menus at rest. With "settle" false the
    // answer comes after the single frame of the tap, which lets a script look at a transition
    // under way.
    if (!settle || settle->get<bool>())
        Settle();
    return Json{{"hit", hit}};
}

Json DriveSession::Type(const Json& command) {
    const std::optional<std::string> text = Text(command, "text");
    if (!text)
        throw Refusal{"\"type\" needs \"text\": what to type"};
    if (!Text(command, "name"))
        throw Refusal{"\"type\" needs \"name\": the text field's name"};
    // FindControl reads "text" as a way to find a widget, while here it is what to type. Passing
    // on only "name" and "uid" keeps it from counting two ways and refusing.
    Json find = Json::object();
    find["name"] = command["name"];
    if (command.contains("uid"))
        find["uid"] = command["uid"];
    const engine::UIControlInfo control = FindControl(find);
    if (control.kind != engine::UIControlKind::Input)
        throw Refusal{Quoted(control.name) + " is a " + engine::ToString(control.kind) +
                      ", not a text field"};
    const engine::UIInput* field = control.widget->GetComponent<engine::UIInput>();
    const std::string hit = engine::UIInspector::HitName(*control.root, control.centre);
    engine::UIRoot* root = control.root;
    const glm::vec2 at = control.centre;
    Frame([root, at](engine::InputState& input) { engine::UIInspector::Tap(input, *root, at); });
    // The text goes to whichever field has the focus, so without this check it could end up in
    // another field, or nowhere, and still be answered as a success.
    if (engine::UIInput::Selected() != field)
        throw Refusal{"the tap on " + Quoted(control.name) + " did not focus it: it went to " +
                      (hit.empty() ? std::string("nothing") : Quoted(hit))};
    const std::string& typed = *text; // the frame below keeps its own copy
    // One frame for each step: the text arrives after the focus is set, and Return goes down only
    // in the frame after the text, then up in the next.
    Frame([typed](engine::InputState& input) { input.AddText(typed); });
    Frame([](engine::InputState& input) { input.SetKey(engine::Key::Return, true); });
    Frame([](engine::InputState& input) { input.SetKey(engine::Key::Return, false); });
    Settle();
    return Json{{"hit", hit}};
}

Json DriveSession::Key(const Json& command) {
    const std::optional<std::string> key = Text(command, "key");
    if (!key || *key != "Back")
        throw Refusal{"there is no key " + Quoted(key.value_or("")) + "; the keys are: Back"};
    // The desktop's Escape reports the phone's back key too.
    Frame([](engine::InputState& input) {
        input.SetKey(engine::Key::Escape, true);
        input.SetKey(engine::Key::Back, true);
    });
    Frame([](engine::InputState& input) {
        input.SetKey(engine::Key::Escape, false);
        input.SetKey(engine::Key::Back, false);
    });
    Settle();
    return Json::object();
}

Json DriveSession::Wait(const Json& command) {
    const std::optional<double> seconds = Number(command, "seconds", 0.0, 86400.0);
    if (!seconds)
        throw Refusal{"\"wait\" needs \"seconds\""};
    const double until = Now() + *seconds;
    // The small margin absorbs rounding in the summed frame times: 0.5 s in frames of 1/60 s is 30
    // frames, and a sum a hair below 0.5 would otherwise cost a 31st. Zero seconds runs no frame.
    while (Now() < until - 1e-9 && !m_quit)
        if (!Frame())
            break;
    return Json::object();
}

// Each branch sets three things: `holds` tests the condition, `instead` describes what is there at
// the time of a failure, and `wanted` names the goal. The branches are tried in order, so with
// both "section" and "popup" given only the section counts.
Json DriveSession::Until(const Json& command) {
    const double timeout = Number(command, "timeout", 0.0, 86400.0).value_or(600.0);
    std::function<bool()> holds;
    std::function<std::string()> instead;
    std::string wanted;
    if (auto section = Text(command, "section")) {
        // An unknown name is refused at once; it could never come true and would run frames for
        // the whole timeout.
        if (!KnownSection(*section))
            throw Refusal{"there is no section " + Quoted(*section)};
        holds = [s = *section] {
            // The menus may not exist yet in the first frames, so their absence means "not there
            // yet" and the waiting goes on.
            return GUIManager::Me && s == SectionName(GUIManager::CurrentSectionValue());
        };
        instead = [] {
            return std::string("the section is ") +
                   (GUIManager::Me ? SectionName(GUIManager::CurrentSectionValue()) : "none (no menus yet)");
        };
        wanted = "section " + Quoted(*section);
    } else if (auto popup = Text(command, "popup")) {
        if (!KnownPopup(*popup))
            throw Refusal{"there is no popup " + Quoted(*popup)};
        holds = [p = *popup] {
            const auto open = drive::OpenPopups();
            return std::find(open.begin(), open.end(), p) != open.end();
        };
        instead = [] {
            const auto open = drive::OpenPopups();
            std::string list;
            for (const std::string& p : open)
                list += (list.empty() ? "" : ", ") + p;
            return open.empty() ? std::string("no popup is open") : "the open popups are " + list;
        };
        wanted = "popup " + Quoted(*popup);
    } else if (auto race = Text(command, "race")) {
        if (*race != "intro" && *race != "countdown" && *race != "racing" && *race != "finished")
            throw Refusal{"\"race\" is one of intro, countdown, racing, finished, not " + Quoted(*race)};
        holds = [r = *race] { return drive::RacePhase() == r; };
        instead = [] {
            const std::string phase = drive::RacePhase();
            return phase.empty() ? std::string("there is no race") : "the race is at " + phase;
        };
        wanted = "race " + Quoted(*race);
    } else if (auto scene = Text(command, "scene")) {
        // Scene names are not checked beforehand, so a misspelled one is found out only when the
        // timeout ends.
        holds = [this, s = *scene] { return m_world.scenes().GetActiveScene().name() == s; };
        instead = [this] { return "the scene is " + Quoted(m_world.scenes().GetActiveScene().name()); };
        wanted = "scene " + Quoted(*scene);
    } else {
        throw Refusal{"\"until\" needs one of \"section\", \"popup\", \"race\" or \"scene\""};
    }
    const double start = Now();
    // Tested before any frame, so a condition that already holds answers with "waited" 0, and a
    // timeout of 0 is a plain check.
    while (!holds()) {
        // Frame() comes last because it runs a frame as part of the test; with the time used up or
        // a quit pending, none is started. After it, `holds` is asked again, so a condition met in
        // the last frame still counts.
        if (Now() >= start + timeout - 1e-9 || m_quit || !Frame()) {
            std::ostringstream s;
            s << wanted << " did not come within " << timeout << " s: " << instead();
            // "waited" is the time really spent, which is shorter than the timeout when a quit or
            // a closed window ended the wait.
            throw Refusal{s.str(), Json{{"waited", drive::Round3(Now() - start)}, {"state", State()}}};
        }
    }
    // Taken before settling, so the answer gives the time until the condition came true and not
    // the menus' animations after it.
    const double waited = Now() - start;
    Settle();
    return Json{{"waited", drive::Round3(waited)}};
}

Json DriveSession::Autopilot(const Json& command) {
    const Json* on = Field(command, "on", Json::value_t::boolean, "true or false");
    if (!on)
        throw Refusal{"\"autopilot\" needs \"on\": true or false"};
    // OnInput looks at this only in the frame where a race starts being prepared. It has to be set
    // before that; switching it during a race changes nothing until the next one.
    m_autopilot = on->get<bool>();
    return Json::object();
}

Json DriveSession::Ride(const Json& command) {
    // Starts from zeros, so each command replaces all three controls: "throttle" 1 followed by
    // "steer" 0.5 leaves the throttle at 0.
    Controls c;
    c.steer = static_cast<float>(Number(command, "steer", -1.0, 1.0).value_or(0.0));
    c.brake = static_cast<float>(Number(command, "brake", 0.0, 1.0).value_or(0.0));
    c.throttle = static_cast<float>(Number(command, "throttle", 0.0, 1.0).value_or(0.0));
    // Stored only after all fields have passed, so a refused command leaves the earlier controls
    // in force. OnInput applies them in every frame while the player drives the bike, with
    // throttle 1 and brake 0.25 giving a vertical axis of 0.75. No command clears them; a bare
    // "ride" sets them to zero.
    m_ride = c;
    return Json::object();
}

Json DriveSession::Screenshot(const Json& command) {
    const std::optional<std::string> file = Text(command, "file");
    if (!file || file->empty())
        throw Refusal{"\"screenshot\" needs \"file\": where to write the PNG"};
    // Pictures come from the window's loop, and headless there is no view to ask.
    if (!m_view)
        throw Refusal{"no window to take a screenshot of: the game runs headless (run it without "
                      "--headless, with SDL_VIDEODRIVER=offscreen for a hidden window)"};
    if (!m_view->loop().Screenshot(*file))
        throw Refusal{"could not write " + Quoted(*file) + " (see the log)"};
    return Json{{"file", *file}};
}

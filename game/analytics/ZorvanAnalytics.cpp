/*
 * Keeps the analytics tags in one in-memory JSON object and mirrors it to the preferences. The
 * SetTag overloads reduce their value to an integer, a float or a text and hand it to Store, which
 * updates the object, sends the event and then saves. AddTag reads the current value back through
 * its text, adds to it and goes through SetTag, so the platform receives the new total and not the
 * increment. Initialize should run before the tags are relied on, because a stored object replaces
 * whatever was set earlier.
 */
#include "game/analytics/ZorvanAnalytics.h"

#include "common/Cipher.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/analytics/AnalyticsPlatform.h"
#include "game/analytics/ZorvanDebug.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// __cxa_demangle returns a malloc'ed buffer, hence the std::free deleter. When demangling fails
// the raw type name is used.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Describe(const std::exception& e) {
    if (const auto* parse = dynamic_cast<const Json::parse_error*>(&e))
        // The parser's own message quotes the text it read; keep that out of the log.
        return "not JSON (parse error at byte " + std::to_string(parse->byte) + ")";
    return e.what();
}

// Exceptions from the platform end here, so Store still goes on to save the tag when sending
// fails.
void SendEvent(const std::string& tag, const Json& value) {
    AnalyticsPlatform* platform = AnalyticsPlatform::Current;
    if (!platform)
        return;
    try {
        AnalyticsPlatform::Value eventValue;
        // Booleans arrive here as the integers 1 or 0, because SetTag has already converted them.
        if (value.is_number_integer())
            eventValue = value.get<int>();
        else if (value.is_number_float())
            eventValue = value.get<double>();
        else
            eventValue = InvariantText::ValueText(value);
        platform->LogEvent(tag, tag, eventValue);
    } catch (const std::exception& e) {
        engine::Log::Error("Analytics event " + tag + " not sent: " + e.what());
    } catch (...) {
        engine::Log::Error("Analytics event " + tag + " not sent");
    }
}

} // namespace

void ZorvanAnalytics::Initialize() {
    // Set before anything can fail or return, so whichever way this ends, later calls to Save may
    // write.
    StoredTagsKnown = true;
    try {
        if (!engine::Prefs::HasKey(PrefKey))
            return;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ZorvanAnalytics: preferences not available: ") + e.what());
        return;
    }
    std::string stored = engine::Prefs::GetString(PrefKey);
    try {
        Json parsed = Json::parse(common::Cipher::Decrypt(stored));
        // Text such as 5 or [] is valid JSON but cannot be indexed by tag, so it takes the same
        // path as a value that does not parse.
        if (!parsed.is_object())
            throw std::runtime_error("not a JSON object");
        AnalyticsDic = std::move(parsed);
        return;
    } catch (const std::exception& e) {
        std::string message = "ZorvanAnalytics: stored tags unreadable (" + Describe(e) + "); kept under " +
                              UnreadablePrefKey + ", starting with no tags";
        try {
            // Copy the stored value whatever its kind, and make the copy durable
            // before the original goes.
            engine::Prefs& prefs = engine::Prefs::Instance();
            if (auto raw = prefs.Get(PrefKey))
                prefs.Set(UnreadablePrefKey, *raw);
            engine::Prefs::Flush();
            // If the preferences are still dirty after the flush, the copy may not be on disk yet,
            // so the original key is kept here.
            if (!engine::Prefs::Instance().Dirty())
                engine::Prefs::DeleteKey(PrefKey);
        } catch (const std::exception& saveError) {
            message += std::string(" (backup failed: ") + saveError.what() + ")";
        }
        engine::Log::Error(message);
        ZorvanDebug::LogError(message);
        AnalyticsDic = Json::object();
    }
}

void ZorvanAnalytics::Save() {
    try {
        // HasKey can throw, as Initialize also expects, so it is asked inside the try.
        if (!StoredTagsKnown && engine::Prefs::HasKey(PrefKey))
            return;
        StoredTagsKnown = true;
        // The replace handler substitutes invalid UTF-8 in a tag or text; the default handler
        // would throw and nothing would be saved.
        std::string json = AnalyticsDic.dump(-1, ' ', false, Json::error_handler_t::replace);
        engine::Prefs::SetString(PrefKey, common::Cipher::Encrypt(json));
        if (ZorvanDebug::IsDebugBuild())
            engine::Prefs::SetString(PlainPrefKey, json);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ZorvanAnalytics: tags not saved: ") + e.what());
    }
}

// The object is updated first. If that fails, neither an event nor a save follows, so the platform
// does not hear of a value the store lacks.
void ZorvanAnalytics::Store(const std::string& tag, const Json& value) {
    std::string text = InvariantText::ValueText(value);
    try {
        AnalyticsDic[tag] = value;
    } catch (const std::exception& e) {
        engine::Log::Error("SetTag : " + tag + " : " + e.what());
        return;
    }
    SendEvent(tag, value);
    Save();
    ZorvanDebug::Log("SetTag: " + tag + "=" + text, DebugMODE::ExtendedDebug);
}

void ZorvanAnalytics::SetTag(const std::string& tag, bool value) {
    Store(tag, Json(value ? 1 : 0));
}
void ZorvanAnalytics::SetTag(const std::string& tag, int value) {
    Store(tag, Json(value));
}
void ZorvanAnalytics::SetTag(const std::string& tag, const SafeInt& value) {
    SetTag(tag, value.Get());
}
void ZorvanAnalytics::SetTag(const std::string& tag, float value) {
    // JSON cannot represent NaN or infinity, and the library would write them as null. The tag
    // keeps its former value.
    if (!std::isfinite(value)) {
        engine::Log::Error("SetTag : " + tag + " : not a finite number");
        Save();
        return;
    }
    Store(tag, Json(InvariantText::FloatAsDouble(value)));
}
void ZorvanAnalytics::SetTag(const std::string& tag, const SafeFloat& value) {
    SetTag(tag, value.Get());
}
void ZorvanAnalytics::SetTag(const std::string& tag, const std::string& value) {
    Store(tag, Json(value));
}
// Building a std::string from a null pointer is undefined, so null is stored as an empty text.
void ZorvanAnalytics::SetTag(const std::string& tag, const char* value) {
    SetTag(tag, std::string(value ? value : ""));
}

// Also reached by integers outside the int range: a long long of 3000000000 is reported as its
// type and the tag stays unchanged.
void ZorvanAnalytics::UnknownTagType(const std::string& tag, const std::type_info& type) {
    (void)tag;
    engine::Log::Error("SetTag : Unknown Tag Type : " + TypeName(type));
    Save();
}

void ZorvanAnalytics::CannotAddTagType(const std::type_info& type) {
    ZorvanDebug::LogError("Can not Add Tag Type : " + TypeName(type), DebugMODE::DefaultDebug);
}

// An absent tag counts as 0, so adding 3 to it stores 3. A value that ParseInt rejects is reported
// and left alone.
void ZorvanAnalytics::AddTag(const std::string& tag, int addValue) {
    std::string text = InvariantText::ValueText(GetTag(tag, Json(0)));
    std::optional<int> current = InvariantText::ParseInt(text);
    int sum = 0;
    if (!current) {
        ZorvanDebug::LogError("AddTag : " + tag + " : stored value \"" + text + "\" is not an integer",
                              DebugMODE::DefaultDebug);
        return;
    }
    // The builtin reports overflow without performing undefined signed arithmetic: 2147483647 + 1
    // is refused and the old value stays.
    if (__builtin_add_overflow(*current, addValue, &sum)) {
        ZorvanDebug::LogError("AddTag : " + tag + " : the sum does not fit an integer",
                              DebugMODE::DefaultDebug);
        return;
    }
    SetTag(tag, sum);
}

// The sum is stored as a float even when the tag held an integer: 3 plus 0.5 becomes 3.5.
void ZorvanAnalytics::AddTag(const std::string& tag, float addValue) {
    std::string text = InvariantText::ValueText(GetTag(tag, Json(0)));
    std::optional<float> current = InvariantText::ParseFloat(text);
    if (!current) {
        ZorvanDebug::LogError("AddTag : " + tag + " : stored value \"" + text + "\" is not a number",
                              DebugMODE::DefaultDebug);
        return;
    }
    float sum = *current + addValue;
    if (!std::isfinite(sum)) {
        ZorvanDebug::LogError("AddTag : " + tag + " : the sum is not a finite number",
                              DebugMODE::DefaultDebug);
        return;
    }
    SetTag(tag, sum);
}

// Looks up with find, since operator[] would insert the missing tag. The result is a copy, so
// changing it does not touch the store.
Json ZorvanAnalytics::GetTag(const std::string& tag, const Json& defValue) {
    auto found = AnalyticsDic.find(tag);
    if (found != AnalyticsDic.end())
        return *found;
    ZorvanDebug::Log("Tag " + tag + ": no such tag in the store Default Value will be used Instead",
                     DebugMODE::ExtendedDebug);
    return defValue;
}

std::string ZorvanAnalytics::GetTag(const std::string& tag, const char* defValue) {
    return GetTag<std::string>(tag, std::string(defValue ? defValue : ""));
}

void ZorvanAnalytics::LogGetTag(const std::string& tag, const std::string& text) {
    ZorvanDebug::Log("GetTag: " + tag + "=" + text, DebugMODE::ExtendedDebug);
}

// Reached for unparsable text and for numbers too large for the requested type, such as a stored
// 70000 read as a 16-bit short.
void ZorvanAnalytics::LogConversionFailed(const std::string& tag, const std::string& text) {
    ZorvanDebug::LogError("GetTag : " + tag + " : \"" + text + "\" does not convert; default used",
                          DebugMODE::DefaultDebug);
}

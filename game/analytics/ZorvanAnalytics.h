// The persistent analytics tag store: named counters and values about how the
// player uses the game. Every change is sent as an event to the current
// AnalyticsPlatform and the whole store is saved, enciphered, in the
// preference "ZorvanAnalytics" (and in plain text under
// "ZorvanAnalytics-Decipher" while a debug build runs). No operation throws:
// errors are logged and the store stays as it was.
#pragma once

#include "game/analytics/DebugMODE.h"
#include "game/analytics/InvariantText.h"
#include "game/core/SafeValue.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

class ZorvanAnalytics {
public:
    // Tag name → value; a value is a JSON integer, a JSON float or a JSON text.
    static inline nlohmann::ordered_json AnalyticsDic = nlohmann::ordered_json::object();

    static constexpr const char* PrefKey = "ZorvanAnalytics";
    static constexpr const char* PlainPrefKey = "ZorvanAnalytics-Decipher";
    // Where a stored store that does not decipher or parse is kept.
    static constexpr const char* UnreadablePrefKey = "ZorvanAnalytics-Unreadable";

    // Replaces the store by the stored one, when there is one. A stored value
    // that cannot be read is moved to UnreadablePrefKey, logged, and the store
    // starts empty.
    static void Initialize();
    // This run knows the stored tags: Initialize has read them, or this run wrote them. Until
    // then a save leaves a stored value alone: it wins at Initialize anyway, and a quit during a
    // slow start must not wipe the tags of every earlier run.
    static inline bool StoredTagsKnown = false;

    static void SetTag(const std::string& tag, bool value);
    static void SetTag(const std::string& tag, int value);
    static void SetTag(const std::string& tag, const SafeInt& value);
    static void SetTag(const std::string& tag, float value);
    static void SetTag(const std::string& tag, const SafeFloat& value);
    static void SetTag(const std::string& tag, const std::string& value);
    static void SetTag(const std::string& tag, const char* value);
    // Other integer and floating kinds go through int and float; any other
    // kind is logged as an unknown tag type and changes nothing.
    template <class T> static void SetTag(const std::string& tag, const T& value) {
        if constexpr (std::is_integral_v<T> && !IsCharLike<T>) {
            if (std::in_range<int>(value))
                SetTag(tag, static_cast<int>(value));
            else
                UnknownTagType(tag, typeid(T));
        } else if constexpr (std::is_floating_point_v<T>) {
            SetTag(tag, static_cast<float>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            SetTag(tag, std::string(std::string_view(value)));
        } else {
            UnknownTagType(tag, typeid(T));
        }
    }

    // Adds to the stored value (absent = 0) and sets the sum.
    static void AddTag(const std::string& tag, int addValue);
    static void AddTag(const std::string& tag, float addValue);
    static void AddTag(const std::string& tag, const SafeInt& addValue) { AddTag(tag, addValue.Get()); }
    static void AddTag(const std::string& tag, const SafeFloat& addValue) { AddTag(tag, addValue.Get()); }
    template <class T> static void AddTag(const std::string& tag, const T& addValue) {
        if constexpr (std::is_integral_v<T> && !IsCharLike<T>) {
            if (std::in_range<int>(addValue)) {
                AddTag(tag, static_cast<int>(addValue));
                return;
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            AddTag(tag, static_cast<float>(addValue));
            return;
        }
        CannotAddTagType(typeid(T));
    }

    // The stored value, or defValue (logged at ExtendedDebug) when the tag is absent.
    static nlohmann::ordered_json GetTag(const std::string& tag, const nlohmann::ordered_json& defValue);
    static std::string GetTag(const std::string& tag, const char* defValue);
    // The stored value converted through its text to T (integer, float, bool or
    // text; any other T gives T{}). A value that does not convert gives defValue.
    template <class T> static T GetTag(const std::string& tag, T defValue) {
        nlohmann::ordered_json def;
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                      std::is_convertible_v<const T&, std::string>)
            def = defValue;
        nlohmann::ordered_json value = GetTag(tag, def);
        std::string text = InvariantText::ValueText(value);
        LogGetTag(tag, text);
        if constexpr (std::is_same_v<T, bool>) {
            // Booleans are stored as 0 and 1.
            std::optional<bool> b = InvariantText::ParseBool(text);
            std::optional<long long> n = b ? std::nullopt : InvariantText::ParseLong(text);
            return b ? *b : n ? *n != 0 : ConversionFailed(tag, text, defValue);
        } else if constexpr (std::is_integral_v<T>) {
            std::optional<long long> n = InvariantText::ParseLong(text);
            return n && std::in_range<T>(*n) ? static_cast<T>(*n) : ConversionFailed(tag, text, defValue);
        } else if constexpr (std::is_floating_point_v<T>) {
            std::optional<double> d = InvariantText::ParseDouble(text);
            return d ? static_cast<T>(*d) : ConversionFailed(tag, text, defValue);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return text;
        } else {
            return T{};
        }
    }

    // Writes the whole store to the preferences (enciphered, and plain in debug builds).
    static void Save();

private:
    template <class T>
    static constexpr bool IsCharLike =
        std::is_same_v<T, bool> || std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
        std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

    static void Store(const std::string& tag, const nlohmann::ordered_json& value);
    static void UnknownTagType(const std::string& tag, const std::type_info& type);
    static void CannotAddTagType(const std::type_info& type);
    static void LogGetTag(const std::string& tag, const std::string& text);
    static void LogConversionFailed(const std::string& tag, const std::string& text);
    template <class T>
    static T ConversionFailed(const std::string& tag, const std::string& text, T defValue) {
        LogConversionFailed(tag, text);
        return defValue;
    }
};

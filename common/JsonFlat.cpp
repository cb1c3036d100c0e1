/*
 * Turns JSON text into a one-level object, and such an object into a map of strings.
 * ParseFlatObject checks the text as a whole, then the parser sends its events to FlatSax, which
 * tracks its place in depth_ (0 before the object, 1 inside, 2 after) and stores a value under the
 * last key seen. A handler that returns false stops the parse, and its message reaches the caller
 * as a JsonError.
 */
#include "common/JsonFlat.h"

#include <optional>

namespace common {
namespace {

using Json = nlohmann::ordered_json;

// Builds the object while parsing, so that nesting and limits are refused as
// soon as they appear rather than after a large tree has been built.
class FlatSax : public nlohmann::json_sax<Json> {
public:
    // Keeps a reference, so the limits must outlive the handler; ParseFlatObject uses both within
    // one call.
    explicit FlatSax(const FlatJsonLimits& limits) : limits_(limits) {}

    Json result = Json::object();
    std::optional<std::string> error;

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override {
        // Outside the object there is no key to name, so a bare string skips this check and Value
        // refuses it.
        if (depth_ == 1 && v.size() > limits_.maxValueLength) {
            return Fail("value of \"" + key_ + "\" is " + std::to_string(v.size()) + " bytes, more than " +
                        std::to_string(limits_.maxValueLength));
        }
        return Value(std::move(v));
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON text"); }

    bool start_object(std::size_t) override {
        if (depth_ != 0) {
            return Fail("nested object under key \"" + key_ + "\"");
        }
        depth_ = 1;
        return true;
    }
    bool key(string_t& k) override {
        if (k.size() > limits_.maxKeyLength) {
            return Fail("a key is " + std::to_string(k.size()) + " bytes, more than " +
                        std::to_string(limits_.maxKeyLength));
        }
        // A key enters result only when its value arrives, so this compares k with the pairs
        // already completed.
        if (result.contains(k)) {
            return Fail("key \"" + k + "\" appears twice");
        }
        // With maxKeys at 256, the 257th distinct key finds 256 stored and is refused.
        if (result.size() >= limits_.maxKeys) {
            return Fail("more than " + std::to_string(limits_.maxKeys) + " keys");
        }
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        depth_ = 2; // closed: nothing may follow (the parser also rejects trailing text)
        return true;
    }
    bool start_array(std::size_t) override {
        return depth_ == 0 ? Fail("the text is an array, not an object")
                           : Fail("array under key \"" + key_ + "\"");
    }
    // Not reached, since start_array refuses every array; the base class requires the override.
    bool end_array() override { return true; }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        return Fail(std::string("malformed JSON: ") + ex.what());
    }

private:
    template <typename T> bool Value(T&& v) {
        if (depth_ != 1) {
            return Fail("the text is not a JSON object");
        }
        result[key_] = std::forward<T>(v);
        return true;
    }

    // Returns false so that a handler can record the reason and stop the parser in one statement;
    // the first message is kept.
    bool Fail(std::string message) {
        if (!error) {
            error = std::move(message);
        }
        return false;
    }

    const FlatJsonLimits& limits_;
    int depth_ = 0;
    std::string key_;
};

} // namespace

nlohmann::ordered_json ParseFlatObject(std::string_view text, const FlatJsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        throw JsonError("JSON text is " + std::to_string(text.size()) + " bytes, more than " +
                        std::to_string(limits.maxBytes));
    }
    // The parser takes a NUL byte for the end of the text and would ignore
    // whatever follows; JSON text never holds one, so refuse it here.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        throw JsonError("malformed JSON: NUL byte at offset " + std::to_string(nul));
    }
    FlatSax sax(limits);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
    if (!ok || sax.error) {
        throw JsonError(sax.error.value_or("malformed JSON"));
    }
    // A member is not moved out implicitly, so without std::move the whole object would be copied.
    return std::move(sax.result);
}

// The map sorts by key, so the key order that ParseFlatObject kept is lost here.
FlatStringMap ToFlatStringMap(const nlohmann::ordered_json& object) {
    if (!object.is_object()) {
        throw JsonError("not a JSON object");
    }
    FlatStringMap out;
    for (const auto& [key, value] : object.items()) {
        // dump() would put quotes and escapes around a string, so strings are copied out as they
        // are.
        if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else if (value.is_primitive()) {
            out.emplace(key, value.dump()); // numbers, booleans and null in their JSON spelling
        } else {
            throw JsonError("value of \"" + key + "\" is not flat");
        }
    }
    return out;
}

} // namespace common

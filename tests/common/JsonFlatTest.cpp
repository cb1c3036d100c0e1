/*
 * Checks the parser for one-level JSON objects and the conversion of its result to a map of
 * strings. The first test follows a valid document through both steps; the others cover refusals,
 * sizes around the default limits and values that the conversion itself must turn down. Refusals
 * arrive as JsonError, and the table of bad inputs also matches part of the message, to show which
 * rule stopped the text.
 */
#include "common/JsonFlat.h"

#include <gtest/gtest.h>

#include <string>

using common::FlatJsonLimits;
using common::JsonError;
using common::ParseFlatObject;

TEST(JsonFlatTest, ParsesFlatObjectKeepingOrder) {
    const auto doc = ParseFlatObject(
        R"({"zeta":"z","alpha":1,"neg":-7,"big":18446744073709551615,"half":0.5,"yes":true,"no":false,"none":null,"fa":"\u0633\u0644\u0627\u0645"})");
    // Collected into a vector because the order of the keys is what is compared.
    std::vector<std::string> keys;
    for (const auto& [k, v] : doc.items()) {
        keys.push_back(k);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"zeta", "alpha", "neg", "big", "half", "yes", "no", "none", "fa"}));

    const common::FlatStringMap m = common::ToFlatStringMap(doc);
    // Strings lose their quotes and other scalars keep their JSON text, so null and the string
    // "null" look the same in the map.
    const common::FlatStringMap expected = {
        {"zeta", "z"},
        {"alpha", "1"},
        {"neg", "-7"},
        {"big", "18446744073709551615"},
        {"half", "0.5"},
        {"yes", "true"},
        {"no", "false"},
        {"none", "null"},
        {"fa", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
    };
    EXPECT_EQ(m, expected);
    EXPECT_TRUE(ParseFlatObject("  {}  ").empty());
}

TEST(JsonFlatTest, RejectsMalformedAndHostileInput) {
    // Small limits keep the cases short: a fourth key, a key of 9 characters, a value of 11 and a
    // text of over 300 bytes each go past one. The 200 brackets of "deep nesting" just fit
    // maxBytes, so that case is refused for its array and not for its size.
    const FlatJsonLimits small{.maxBytes = 200, .maxKeys = 3, .maxKeyLength = 8, .maxValueLength = 10};
    const struct {
        const char* name;
        // A std::string, so that the two NUL cases can give their length and keep the bytes from
        // the NUL on.
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "malformed"},
        {"whitespace only", "   ", "malformed"},
        {"truncated", R"({"a":"b")", "malformed"},
        {"unterminated string", R"({"a":"b})", "malformed"},
        {"trailing comma", R"({"a":1,})", "malformed"},
        {"single quotes", "{'a':1}", "malformed"},
        {"trailing garbage", R"({"a":1} x)", "malformed"},
        {"two objects", R"({"a":1}{"b":2})", "malformed"},
        {"comment", R"({"a":1 /* c */})", "malformed"},
        {"bare word", R"({"a":yes})", "malformed"},
        {"number overflow", R"({"a":1e999})", "malformed"},
        {"invalid UTF-8", "{\"a\":\"\xff\"}", "malformed"},
        {"lone surrogate", R"({"a":"\ud800"})", "malformed"},
        {"control character", "{\"a\":\"x\x01y\"}", "malformed"},
        {"NUL byte", std::string("{\"a\":1}\0", 8), "malformed"},
        {"NUL then garbage", std::string("{\"a\":1}\0garbage", 15), "malformed"},
        {"array at top", "[1,2]", "array"},
        {"string at top", R"("text")", "not a JSON object"},
        {"number at top", "42", "not a JSON object"},
        {"null at top", "null", "not a JSON object"},
        {"nested object", R"({"a":{"b":1}})", "nested"},
        {"nested array", R"({"a":[1]})", "array"},
        {"deep nesting", std::string(100, '[') + std::string(100, ']'), "array"},
        {"deep object nesting", "{\"a\":" + std::string(100, '{'), "nested"},
        {"repeated key", R"({"a":1,"a":2})", "twice"},
        {"too many keys", R"({"a":1,"b":2,"c":3,"d":4})", "keys"},
        {"key too long", R"({"abcdefghi":1})", "key"},
        {"value too long", R"({"a":"01234567890"})", "more than 10"},
        {"text too long", "{\"a\":\"" + std::string(300, 'x') + "\"}", "bytes"},
    };
    for (const auto& c : cases) {
        try {
            ParseFlatObject(c.text, small);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(JsonFlatTest, DefaultLimits) {
    std::string many = "{";
    for (int i = 0; i < 257; ++i) {
        // The comma goes before each key except the first: {"k0":1,"k1":1 and so on, up to k256.
        many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    }
    many += "}";
    EXPECT_THROW(ParseFlatObject(many), JsonError);
    // A key of 64 characters and a value of 16384 are still accepted; the next two checks add one
    // character to each in turn.
    EXPECT_NO_THROW(
        ParseFlatObject("{\"" + std::string(64, 'k') + "\":\"" + std::string(16 * 1024, 'v') + "\"}"));
    EXPECT_THROW(ParseFlatObject("{\"" + std::string(65, 'k') + "\":1}"), JsonError);
    EXPECT_THROW(ParseFlatObject("{\"k\":\"" + std::string(16 * 1024 + 1, 'v') + "\"}"), JsonError);
    // Just the exception type is checked, so this does not tell whether the value limit or the
    // limit on the whole text refused it.
    EXPECT_THROW(ParseFlatObject("{\"k\":\"" + std::string(64 * 1024, 'v') + "\"}"), JsonError);
}

TEST(JsonFlatTest, ToFlatStringMapRefusesNestedValues) {
    // These values are built directly and never pass through ParseFlatObject, so the refusal has
    // to come from ToFlatStringMap itself.
    EXPECT_THROW(common::ToFlatStringMap(nlohmann::ordered_json::array()), JsonError);
    EXPECT_THROW(common::ToFlatStringMap(nlohmann::ordered_json{{"a", {1, 2}}}), JsonError);
}

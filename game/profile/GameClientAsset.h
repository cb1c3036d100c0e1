// Base of the profile's compact records. A record's text is a list of fields
// separated by ",", each a short tag followed by its value ("HB1,LS3"); a tag
// is found by prefix, the first piece that begins with it wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class GameClientAsset {
public:
    using Pairs = std::vector<std::string_view>;

    virtual ~GameClientAsset() = default;

    // True when the record holds something worth writing out.
    virtual bool IsOwned() const = 0;
    // The record's text; empty when not owned.
    virtual std::string Serialize() const = 0;
    // Reads every field from strSerial, or from the same field of defaultAsset
    // (a record of the same type) when its tag is absent. Throws
    // ProfileParseError when a present tag is followed by a non-number; the
    // record is then unchanged.
    virtual void DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) = 0;

    // The text after propName in the first piece that starts with it, or defaultValue.
    static std::string StrFindProperty(std::string_view propName, const std::string& defaultValue,
                                       const Pairs& dataPairs);
    // The found text parsed strictly as an integer (throws ProfileParseError), or defaultValue when absent.
    static int IntFindProperty(std::string_view propName, int defaultValue, const Pairs& dataPairs);
    // The found text parsed strictly as a decimal number (throws ProfileParseError), or defaultValue.
    static float FloatFindProperty(std::string_view propName, float defaultValue, const Pairs& dataPairs);

    // strSerial split at ",".
    static Pairs SplitPairs(std::string_view strSerial);
};

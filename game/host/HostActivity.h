// The host activity the game runs in: named methods with argument lists, and
// named messages back. On a phone this is the app's own activity; on the
// desktop a stand-in that draws or logs; in tests a recorder.
#pragma once

#include <string>
#include <variant>
#include <vector>

using HostArg = std::variant<std::string, int, bool>;
using HostArgs = std::vector<HostArg>;

class HostActivity {
public:
    virtual ~HostActivity() = default;
    // An instance method of the activity. May throw std::exception.
    virtual void Call(const std::string& method, const HostArgs& args) = 0;
    // A static method of the host class returning text ("getKeyValue").
    virtual std::string CallStaticText(const std::string& method, const HostArgs& args) = 0;
    // A static method returning a bool ("hasPermission").
    virtual bool CallStaticBool(const std::string& method, const HostArgs& args) = 0;
};

// Records every call; answers static calls from tables the test fills.
class RecordingHost : public HostActivity {
public:
    struct CallRecord {
        std::string method;
        HostArgs args;
    };
    void Call(const std::string& method, const HostArgs& args) override { calls.push_back({method, args}); }
    std::string CallStaticText(const std::string& method, const HostArgs& args) override {
        calls.push_back({method, args});
        return staticText;
    }
    bool CallStaticBool(const std::string& method, const HostArgs& args) override {
        calls.push_back({method, args});
        return staticBool;
    }
    std::size_t CountOf(const std::string& method) const {
        std::size_t n = 0;
        for (const auto& c : calls)
            n += c.method == method;
        return n;
    }

    std::vector<CallRecord> calls;
    std::string staticText;
    bool staticBool = false;
};

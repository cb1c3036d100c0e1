/*
 * Runs NetLog::RedactText over a table of URLs and JSON texts and checks that ids, save codes and
 * the key come out as *** while the text around them is kept.
 */
#include "game/net/NetLog.h"

#include <gtest/gtest.h>

TEST(NetLogTest, SaveCodesClientIdsAndTheServerKeyNeverReachALogLine) {
    struct Case {
        const char* text;
        const char* redacted;
    };
    // The parameter name has to match as a whole: "grid=3&valid=1" contains "id=" only at the end
    // of longer names and passes unchanged, while "id=5f3a" is masked.
    const Case cases[] = {
        {"client_restore/9/a1b2c3d-18446744073709551615", "client_restore/9/***"},
        {"https://h:1/api/mc/client_restore/9/a1b2c3d-77?p=key&x=1",
         "https://h:1/api/mc/client_restore/9/***?p=***&x=1"},
        {R"({"client_id":"abc","client_un":"a1b2c3d-99","client_no":"9"})",
         R"({"client_id":"***","client_un":"***","client_no":"9"})"},
        {R"({"client_un" : "with \" quote"})", R"({"client_un":"***"})"},
        {"client_id/abc?p=secret", "client_id/***?p=***"},
        {"later/abc", "later/***"},
        {"https://h/api/mc/leader_board/0/100/5f3a?p=k", "https://h/api/mc/leader_board/0/100/***?p=***"},
        {"https://h/api/mc/shop_inv?p=k&id=5f3a&x=1", "https://h/api/mc/shop_inv?p=***&id=***&x=1"},
        {R"({"_id":"5f3a","name":"Ann"})", R"({"_id":"***","name":"Ann"})"},
        {"grid=3&valid=1", "grid=3&valid=1"},
        {"id=5f3a", "id=***"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetLog::RedactText(c.text), c.redacted) << c.text;
}

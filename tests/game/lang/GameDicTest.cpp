#include "game/lang/GameDic.h"

#include <gtest/gtest.h>

namespace {
struct LangScope {
    GameLang lang;
    LangScope() { GameDic::Lang = &lang; }
    ~LangScope() { GameDic::Lang = nullptr; }
};
} // namespace

TEST(GameDic, NoLanguageGivesEmptyTexts) {
    GameDic::Lang = nullptr;
    EXPECT_EQ(GameDic::db("Harbour Sprint"), "");
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "");
}

TEST(GameDic, DatabaseTextsTranslateOrStayAsWritten) {
    LangScope scope;
    scope.lang.DBTexts = {
        {"Harbour Sprint", "Sprint\\nHarbour"}, {"Empty", ""}, {"Harbour Sprint", "second"}};
    EXPECT_EQ(GameDic::db("Harbour Sprint"), "Sprint\nHarbour");
    EXPECT_EQ(GameDic::db("Empty"), "Empty");
    EXPECT_EQ(GameDic::db("Unknown, with comma"), "Unknown, with comma");
}

TEST(GameDic, MessagesFallBackToTheirKeyText) {
    LangScope scope;
    scope.lang.DyTexts = {{"%sys_ok%", "OK"}, {"%sys_upgrade%", ""}};
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "OK");
    EXPECT_EQ(GameDic::tr(Dic::sys_upgrade), "%sys_upgrade%");
    EXPECT_EQ(GameDic::tr(Dic::special_prize), "%special_prize%");
}

TEST(Dic, NamesAndPositionsAgree) {
    EXPECT_EQ(DicName(Dic::price), "price");
    EXPECT_EQ(static_cast<int>(Dic::special_prize), 63);
    EXPECT_EQ(DicFromName("account_locked"), Dic::account_locked);
    EXPECT_FALSE(DicFromName("nope").has_value());
    EXPECT_EQ(DicName(static_cast<Dic>(64)), "");
}

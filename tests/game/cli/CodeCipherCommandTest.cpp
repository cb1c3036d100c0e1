/*
 * Runs the code and cipher commands in process, with string streams in place of the terminal, and
 * checks exit code, output and error text. Call starts a command and hands back an Outcome, and
 * most checks are tables of cases walked by a loop. Expected values are worked out with
 * common::InviteCode and common::Cipher directly, which holds the commands to the library's own
 * format. The cipher tests read pass phrases from files, so their fixture makes a temporary folder
 * before each test body and removes it afterwards.
 */
#include "game/cli/Command.h"

#include "common/Cipher.h"
#include "common/InviteCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

using Runner = int (*)(const CommandArgs&, CommandIO);

// Takes the command as a function pointer, so one helper serves both commands. The streams are
// local to the call, so nothing printed by one run can show up in the next; leaving out the input
// gives the command a stdin that is already at its end.
Outcome Call(Runner run, const CommandArgs& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = run(args, CommandIO{in, out, err});
    return {code, out.str(), err.str()};
}

class CipherCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture from sharing pass files.
        dir_ = std::filesystem::temp_directory_path() /
               ("mc_cipher_cmd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An existing folder, left by an interrupted run, is not an error here.
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string PassFile(const std::string& name, const std::string& content) {
        std::string path = (dir_ / name).string();
        // Binary mode keeps "\r\n" and "\n" exactly as given, which the newline cases depend on.
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // a command opens the path.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path dir_;
};

} // namespace

TEST(CodeCommandTest, Cases) {
    const std::string code123 = common::InviteCode::ClientNoToInvID(123);
    std::string upper = code123;
    for (char& ch : upper) {
        // The inner cast matters because toupper is undefined for negative char values other than
        // EOF.
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    // 2147483647 is the largest 32-bit signed number and must encode, while 2147483648 must be
    // refused instead of wrapping. The row built with substr keeps six characters and adds a
    // seventh that surely differs from the real one ('1' for '0', otherwise '0'), so decoding has
    // to notice a single changed character.
    const struct {
        CommandArgs args;
        int exit;
        std::string out;    // exact, when not empty or when exit is 0/1
        std::string errHas; // part of the error text
    } cases[] = {
        {{"encode", "123"}, ExitCode::Ok, code123 + "\n", ""},
        {{"encode", "0"}, ExitCode::Ok, common::InviteCode::ClientNoToInvID(0) + "\n", ""},
        {{"encode", "2147483647"}, ExitCode::Ok, common::InviteCode::ClientNoToInvID(2147483647) + "\n", ""},
        {{"encode", "-1"}, ExitCode::Ok, "-\n", ""},
        {{"decode", code123}, ExitCode::Ok, "123\n", ""},
        {{"decode", upper}, ExitCode::Ok, "123\n", ""},
        {{"decode", "abc"}, ExitCode::Negative, "-1\n", ""},
        {{"decode", code123.substr(0, 6) + (code123[6] == '0' ? "1" : "0")}, ExitCode::Negative, "-1\n", ""},
        {{"--help"}, ExitCode::Ok, "", ""},
        {{"-h"}, ExitCode::Ok, "", ""},
        {{}, ExitCode::Error, "", "missing action"},
        {{"encode"}, ExitCode::Error, "", "exactly one argument"},
        {{"decode"}, ExitCode::Error, "", "exactly one argument"},
        {{"encode", "1", "2"}, ExitCode::Error, "", "exactly one argument"},
        {{"encode", "12x"}, ExitCode::Error, "", "not an account number"},
        {{"encode", ""}, ExitCode::Error, "", "not an account number"},
        {{"encode", "2147483648"}, ExitCode::Error, "", "not an account number"},
        {{"encode", " 5"}, ExitCode::Error, "", "not an account number"},
        {{"transcode", "5"}, ExitCode::Error, "", "unknown action"},
    };
    for (const auto& c : cases) {
        // The size checks come before the indexing because the rows hold from zero to three
        // arguments.
        const std::string label =
            c.args.empty() ? "(none)" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
        const Outcome r = Call(RunCodeCommand, c.args);
        EXPECT_EQ(r.code, c.exit) << label;
        // The exit code picks the checks. Error rows need an empty stdout; rows with an expected
        // text need an exact match and a silent stderr, and that includes Negative rows, which
        // still print -1. What remains are the help rows, which leave the text empty and are only
        // searched for "usage".
        if (c.exit == ExitCode::Error) {
            EXPECT_TRUE(r.out.empty()) << label;
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << label << ": " << r.err;
        } else if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out) << label;
            EXPECT_TRUE(r.err.empty()) << label;
        } else {
            EXPECT_NE(r.out.find("usage"), std::string::npos) << label;
        }
    }
}

TEST_F(CipherCommandTest, EncryptThenDecryptRoundTrips) {
    // The three files hold the same phrase and differ only in how they end.
    const std::string lf = PassFile("lf", "secret phrase\n");
    const std::string crlf = PassFile("crlf", "secret phrase\r\n");
    const std::string bare = PassFile("bare", "secret phrase");
    const std::string plain = "{\"name\":\"\xd8\xb9\xd9\x84\xdb\x8c\"}\nsecond line\n";

    const Outcome enc = Call(RunCipherCommand, {"encrypt", "--pass-file", lf}, plain);
    ASSERT_EQ(enc.code, ExitCode::Ok) << enc.err;
    // Stops the test here because the lines below cut the last character with size() - 1, which
    // would wrap around on empty output.
    ASSERT_TRUE(enc.out.ends_with("\n"));
    EXPECT_EQ(enc.out.find("secret"), std::string::npos);
    // Deciphering with the bare phrase, although the file ended in a newline, shows that the
    // command stripped it before enciphering.
    EXPECT_EQ(common::Cipher::Decrypt(enc.out.substr(0, enc.out.size() - 1), "secret phrase"), plain);

    // One trailing newline of either kind is not part of the pass phrase; the
    // input may end in whitespace; the plain text comes out byte for byte.
    for (const std::string& file : {lf, crlf, bare}) {
        for (const char* tail : {"", "\n", "\r\n", "  \n\n"}) {
            const std::string input = enc.out.substr(0, enc.out.size() - 1) + tail;
            // The option stands before the action here and after it in the encrypt call above, so
            // both orders are covered.
            const Outcome dec = Call(RunCipherCommand, {"--pass-file", file, "decrypt"}, input);
            EXPECT_EQ(dec.code, ExitCode::Ok) << file << dec.err;
            EXPECT_EQ(dec.out, plain) << file;
        }
    }
    // Empty input is valid: it enciphers without error and comes back as empty text.
    const Outcome empty = Call(RunCipherCommand, {"encrypt", "--pass-file", bare}, "");
    ASSERT_EQ(empty.code, ExitCode::Ok);
    EXPECT_EQ(Call(RunCipherCommand, {"decrypt", "--pass-file", bare}, empty.out).out, "");
}

TEST_F(CipherCommandTest, ErrorsAndUsage) {
    const std::string good = PassFile("good", "secret phrase\n");
    const std::string other = PassFile("other", "another phrase\n");
    // Stripping one newline leaves "secret phrase\n", a different phrase from the one used to seal
    // the text, so deciphering must not give it back.
    const std::string twoNewlines = PassFile("two", "secret phrase\n\n");
    // Nothing is left of this file after its newline is stripped, so it counts as an empty pass
    // phrase.
    const std::string empty = PassFile("empty", "\n");
    const std::string missing = (dir_ / "absent").string();
    const std::string sealed = common::Cipher::Encrypt("the text", "secret phrase");

    // Rows that expect success leave errHas empty; find then returns 0, so the message check
    // passes for them whatever stderr holds.
    const struct {
        const char* name;
        CommandArgs args;
        std::string input;
        int exit;
        std::string errHas;
    } cases[] = {
        {"help", {"--help"}, "", ExitCode::Ok, ""},
        {"help after action", {"decrypt", "-h"}, "", ExitCode::Ok, ""},
        {"no words", {}, "", ExitCode::Error, "missing action"},
        {"no pass file", {"encrypt"}, "x", ExitCode::Error, "missing --pass-file"},
        {"pass file without name", {"encrypt", "--pass-file"}, "x", ExitCode::Error, "needs a file name"},
        {"pass phrase on the command line",
         {"encrypt", "--pass", "hunter2"},
         "x",
         ExitCode::Error,
         "only read"},
        {"two actions", {"encrypt", "decrypt", "--pass-file", good}, "x", ExitCode::Error, "unexpected"},
        {"unreadable pass file", {"encrypt", "--pass-file", missing}, "x", ExitCode::Error, "cannot read"},
        {"pass file is a folder",
         {"encrypt", "--pass-file", dir_.string()},
         "x",
         ExitCode::Error,
         "cannot read"},
        {"empty pass phrase", {"encrypt", "--pass-file", empty}, "x", ExitCode::Error, "empty"},
        {"not Base64",
         {"decrypt", "--pass-file", good},
         "not base64 at all!",
         ExitCode::Error,
         "input does not decipher with this pass phrase (not valid Base64"},
        {"too short", {"decrypt", "--pass-file", good}, "QUJD", ExitCode::Error, "does not decipher"},
        {"wrong pass phrase",
         {"decrypt", "--pass-file", other},
         sealed,
         ExitCode::Error,
         "does not decipher"},
        {"only the first newline is stripped",
         {"decrypt", "--pass-file", twoNewlines},
         sealed,
         ExitCode::Error,
         "does not decipher"},
        {"decrypt good", {"decrypt", "--pass-file", good}, sealed + "\n", ExitCode::Ok, ""},
    };
    for (const auto& c : cases) {
        const Outcome r = Call(RunCipherCommand, c.args, c.input);
        // A wrong pass phrase can by chance yield valid padding: then it must not give the text.
        if (std::string(c.name) == "wrong pass phrase" || std::string(c.name).starts_with("only the first")) {
            // Only the lucky case is settled here, and continue skips the exit code check it would
            // fail. When the command reports an error, as it usually does, the row goes through
            // the common checks below.
            if (r.code == ExitCode::Ok) {
                EXPECT_NE(r.out, "the text") << c.name;
                continue;
            }
        }
        EXPECT_EQ(r.code, c.exit) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.name << ": " << r.err;
        // Error text must repeat neither the phrase read from a file nor the word given after
        // --pass, even when that word is the reason for the refusal.
        EXPECT_EQ(r.err.find("secret phrase"), std::string::npos) << c.name;
        EXPECT_EQ(r.err.find("hunter2"), std::string::npos) << c.name;
        if (c.exit == ExitCode::Ok) {
            EXPECT_TRUE(r.out == "the text" || r.out.starts_with("usage")) << c.name << ": " << r.out;
        }
    }
}

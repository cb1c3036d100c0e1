// A process killed at any moment of an ending loses no settled race and never counts one twice:
// the profile on the device is always the one before the race or the one after it, and the
// level-up gold is either owed or paid, never both and never lost.
#include "tests/game/screens/missions/EndingFixture.h"

#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int StartTrophy = 40; // the first win (35) reaches level 2

struct Stored {
    int trophy = -1, gold = -1, owed = -1;
};

Stored ReadBack(const std::filesystem::path& dir) {
    engine::Prefs::Open(dir / "prefs.json");
    Stored s;
    s.owed = LevelUpGoldOwed::Get();
    if (engine::Prefs::HasKey(GameClient::ClientDataKey)) {
        GameClient client(false);
        client.LoadFromPrefs();
        s.trophy = client.trophy.Get();
        s.gold = client.gold.Get();
    }
    return s;
}

} // namespace

TEST_F(EndingTest, KilledDuringAnEndingLosesNoRaceAndCountsNoneTwice) {
    // The child: a fresh game on `dir`, one race won, the ending, the garage, the level-up
    // gathered. It reports on `fd`: 'r' the race is about to end, then each step whose result is
    // on the device: 's' settled, 'p' paid.
    const auto scenario = [this](const std::filesystem::path& dir, int fd) {
        engine::Paths::SetPersistentDataPath(dir);
        engine::Prefs::Open(dir / "prefs.json");
        Start();
        bool ok = RunToHome();
        SetTrophy(StartTrophy);
        ok = ok && LoadRace(PlayableMission()) && write(fd, "r", 1) == 1;
        if (ok) {
            EndRace(1);
            ok = runner->RunUntil([this] { return Mission().ResultSettled; }, 600) && write(fd, "s", 1) == 1;
        }
        ok = ok && RunToRevealed() && BackToHome();
        ok = ok && runner->RunUntil([] { return GUIManager::CurrentPopupValue() == POPUP::LevelUp; }, 120);
        if (ok) {
            LevelUp().btnGather_Clicked();
            ok = write(fd, "p", 1) == 1;
        }
        _exit(ok ? 0 : 3);
    };
    // Runs the child; with killAfterMs >= 0 it is killed that long after it reported 'r'.
    // Gives the exit code (or minus the signal) and the milliseconds from 'r' to the end.
    const auto runChild = [&scenario](const std::filesystem::path& dir, int killAfterMs, std::string& said,
                                      int& restMs) {
        int pipeFd[2];
        if (pipe(pipeFd) != 0)
            return -100;
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFd[0]);
            scenario(dir, pipeFd[1]);
        }
        close(pipeFd[1]);
        char c = 0;
        if (read(pipeFd[0], &c, 1) == 1)
            said.push_back(c);
        const auto raceEnds = std::chrono::steady_clock::now();
        if (killAfterMs >= 0) {
            usleep(static_cast<useconds_t>(killAfterMs) * 1000u);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        restMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - raceEnds)
                .count());
        while (read(pipeFd[0], &c, 1) == 1)
            said.push_back(c);
        close(pipeFd[0]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    };

    // The database the children load, here too, so that profiles can be read back.
    Start();
    ASSERT_TRUE(RunToHome());
    Stop();

    // One whole run first: how long an ending takes, and what it ends with.
    std::string said;
    int wholeMs = 0;
    ASSERT_EQ(runChild(m_dir / "whole", -1, said, wholeMs), 0);
    EXPECT_EQ(said, "rsp");
    const Stored done = ReadBack(m_dir / "whole");
    const int levelUpGold = CommonDB::LevelGoldPrize(2);
    ASSERT_GT(done.trophy, StartTrophy);
    EXPECT_EQ(done.owed, 0);
    const int goldBefore = done.gold - levelUpGold;

    std::random_device rd;
    const unsigned seed = rd();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int run = 0; run < 12; ++run) {
        const std::filesystem::path dir = m_dir / ("kill" + std::to_string(run));
        const int at = std::uniform_int_distribution<int>(0, wholeMs)(random);
        said.clear();
        int restMs = 0;
        runChild(dir, at, said, restMs);
        const Stored s = ReadBack(dir);
        SCOPED_TRACE("killed after " + std::to_string(at) + " ms of " + std::to_string(wholeMs) + ", said " +
                     said);
        if (s.trophy < 0) {
            EXPECT_EQ(said, "") << "nothing on the device, nothing reported";
            continue;
        }
        const bool settled = s.trophy == done.trophy;
        EXPECT_TRUE(settled || s.trophy == StartTrophy || s.trophy == 0) << s.trophy;
        if (said.find('s') != std::string::npos) {
            EXPECT_TRUE(settled) << "a settled race was lost";
        }
        if (settled) {
            EXPECT_EQ(s.gold + s.owed, goldBefore + levelUpGold) << "level-up gold lost or doubled";
            EXPECT_TRUE(s.owed == 0 || s.owed == levelUpGold);
        } else {
            EXPECT_EQ(s.owed, 0);
            EXPECT_EQ(s.gold, goldBefore);
        }
        if (said.find('p') != std::string::npos) {
            EXPECT_EQ(s.owed, 0);
        }
    }
    engine::Prefs::Open(m_dir / "prefs.json");
}

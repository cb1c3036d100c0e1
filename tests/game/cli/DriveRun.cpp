/*
 * Runs the game binary as a child process in drive mode and hands its answers to the tests.
 * RunDrive plays a whole script at once: it writes the script to a file, starts the game with its
 * three standard streams on files, waits for it to end and parses each output line as JSON.
 * LiveDrive keeps the game running on two pipes instead, so a test can choose its next command
 * from the last answer. Its constructor starts the process, Send trades one line for one answer,
 * and Finish, which Kill and the destructor also call, closes the pipes and collects the exit
 * code.
 */
#include "tests/game/cli/DriveRun.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace drive_test {

DriveRun RunDrive(const std::filesystem::path& data, const std::vector<std::string>& script,
                  const DriveOptions& options) {
    // The three files lie beside the data folder and not in it, so a first start still finds the
    // folder untouched. A second run on the same folder overwrites them.
    const std::filesystem::path in = data.parent_path() / (data.filename().string() + "-script.txt");
    const std::filesystem::path out = data.parent_path() / (data.filename().string() + "-out.txt");
    const std::filesystem::path err = data.parent_path() / (data.filename().string() + "-err.txt");
    std::string text;
    for (const std::string& line : script)
        text += line + "\n";
    test_support::WriteFile(in, text);

    std::vector<std::string> args = {MC_GAME_BINARY, "--data-dir", data.string(), "play"};
    args.insert(args.end(), options.args.begin(), options.args.end());
    if (options.headless)
        args.push_back("--headless");
    args.push_back("--drive");
    // argv holds pointers into the strings of args, so args must not change from here until the
    // process is started. The same goes for env and envp below.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The test's own environment without a game server, plus the extras.
    auto replaced = [&options](const char* entry) {
        // Compares up to and including the '=', so the extra ASAN_OPTIONS=x replaces ASAN_OPTIONS
        // but not a longer name that begins the same way. Each extra therefore has to contain a
        // '='.
        for (const std::string& extra : options.env)
            if (std::strncmp(entry, extra.c_str(), extra.find('=') + 1) == 0)
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MOTOCIRCUIT_", 12) != 0 && !replaced(*e))
            env.emplace_back(*e);
    env.insert(env.end(), options.env.begin(), options.env.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // With files in place of pipes the game can write any amount without blocking, and its input
    // ends by itself after the last line.
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    DriveRun run;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error number directly, so that value and not errno goes to strerror.
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << argv[0] << ": " << std::strerror(spawned);
        return run;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A game ended by a signal has no exit code and is reported as -1, which fails a test for 0.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = test_support::ReadFile(out);
    run.err = test_support::ReadFile(err);
    std::istringstream lines(run.out);
    // A line that does not parse fails the test and adds no answer, so the answers after it move
    // down by one index.
    for (std::string line; std::getline(lines, line);) {
        try {
            run.answers.push_back(nlohmann::ordered_json::parse(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "a line of standard output is not JSON: " << line;
        }
    }
    return run;
}

} // namespace drive_test

namespace drive_test {

LiveDrive::LiveDrive(const std::filesystem::path& data, const DriveOptions& options) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
        ADD_FAILURE() << "no pipes: " << std::strerror(errno);
        return;
    }
    std::vector<std::string> args = {MC_GAME_BINARY, "--data-dir", data.string(), "play"};
    args.insert(args.end(), options.args.begin(), options.args.end());
    if (options.headless)
        args.push_back("--headless");
    args.push_back("--drive");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = options.env;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MOTOCIRCUIT_", 12) != 0)
            envp.push_back(*e);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::filesystem::path err = data.parent_path() / (data.filename().string() + "-live-err.txt");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The actions run in the order they are added, so the pipe ends must be copied to 0 and 1
    // before the originals are closed. The game must not keep the write end of its own input, or
    // it would never see that input end.
    posix_spawn_file_actions_adddup2(&files, toGame[0], 0);
    posix_spawn_file_actions_adddup2(&files, fromGame[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]})
        posix_spawn_file_actions_addclose(&files, fd);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // The parent drops the ends that belong to the game. If it kept the write end of the output
    // pipe, read in Send would block for ever once the game had exited, instead of returning 0.
    close(toGame[0]);
    close(fromGame[1]);
    m_in = toGame[1];
    m_outFd = fromGame[0];
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << argv[0] << ": " << std::strerror(spawned);
        return;
    }
    // Set only after a successful start, as Send, Kill and Finish use it to tell whether there is
    // a process to deal with.
    m_pid = pid;
}

LiveDrive::~LiveDrive() {
    Finish();
}

// Blocks until the game has answered with a full line. Failures come back as an answer with ok
// false and an error, in the same shape as a refusal by the game.
nlohmann::ordered_json LiveDrive::Send(const std::string& line) {
    m_sent.push_back(line);
    const std::string text = line + "\n";
    if (m_pid < 0 || write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return {{"ok", false}, {"error", "the game is not running"}};
    // A read may bring part of a line or more than one. The buffer is searched before each read,
    // and what follows the first line break stays in it for the next call.
    for (;;) {
        const std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            const std::string answer = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            m_out += answer + "\n";
            try {
                return nlohmann::ordered_json::parse(answer);
            } catch (const std::exception&) {
                return {{"ok", false}, {"error", "not JSON: " + answer}};
            }
        }
        char chunk[65536];
        const ssize_t got = read(m_outFd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {{"ok", false}, {"error", "the game closed its output"}};
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

// Returns after the process has ended and been collected, so a test can start another game on the
// same data folder straight away.
void LiveDrive::Kill(int signal) {
    if (m_pid > 0)
        ::kill(m_pid, signal);
    Finish();
}

// Closing the input comes first because its end is what makes the game quit; waiting before that
// would never return. Both descriptors and the pid are reset to -1, so a second call, such as the
// destructor's, does nothing and returns -1.
int LiveDrive::Finish() {
    if (m_in >= 0)
        close(m_in);
    m_in = -1;
    int status = 0;
    if (m_pid > 0)
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    if (m_outFd >= 0)
        close(m_outFd);
    m_outFd = -1;
    const int result = m_pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_pid = -1;
    return result;
}

} // namespace drive_test

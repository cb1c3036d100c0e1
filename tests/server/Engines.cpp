/*
 * Runs real PostgreSQL and Redis servers as child processes and records in ok_ and why_ whether
 * they answered. The constructors go step by step: find the program, make a temporary folder,
 * start the server, poll until it replies. They return at the first step that fails, leaving the
 * reason in why_ and whatever was already made to the destructor. Run serves short programs whose
 * status and output matter, Spawn the servers left in the background, and WaitFor covers the time
 * between a start and the first answer. StoreFor hands tests a fresh database on the PostgreSQL
 * engine shared by the process.
 */
#include "Engines.h"

#if MC_HAVE_POSTGRESQL
#include <libpq-fe.h>
#endif

#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

namespace servertest {

namespace {

// Runs argv (no shell) and waits; its exit status, its output in `out`.
int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        // execvp needs a null-terminated array of mutable pointers. They point into the child's
        // own copy of args, which lasts until exec replaces the process.
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and buffered output
        // inherited from the test process, and 127 is the shell's status for a command not found.
        _exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // read reports end of file only when every write end is closed, hence the parent's close just
    // before. A process left behind by the child with the pipe still open would keep this loop
    // waiting.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // The wait comes after the pipe is drained: a child with more output than the pipe holds would
    // block on writing and never exit.
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out != nullptr)
        *out = text;
    // A child ended by a signal gives -1, the same as a pipe that could not be made.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts argv in the background with its output to `log`; its pid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0); // stopped as a group with what it starts
        // Appending keeps the earlier log when RestartEmpty starts a server again on the same port
        // and so with the same file.
        if (FILE* f = std::fopen(log.c_str(), "a")) {
            ::dup2(fileno(f), STDOUT_FILENO);
            ::dup2(fileno(f), STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        _exit(127);
    }
    // A failed exec does not show here, as the pid is already positive; callers find out when
    // WaitFor runs out.
    return pid;
}

bool Executable(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

// The last 600 bytes, so the text may begin in the middle of a line. A log that cannot be opened
// gives an empty string.
std::string Tail(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

// Polls about every 25 ms. The deadline is checked only between calls, so a slow ready() can
// overrun it.
template <typename Ready> bool WaitFor(Ready ready, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // One last try, so a condition that came true during the final sleep still counts.
    return ready();
}

} // namespace

namespace {

// Binds to the port and lets go at once: true means free at that moment, not reserved.
bool PortFree(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return free;
}

// A cluster node also listens 10000 above its port, and that must stay below 65536.
int FreeClusterPort() {
    static std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 200; ++attempt) {
        // The upper bound keeps the second port in range: 55000 + 10000 = 65000. Both ports must
        // be free for the draw to count.
        const int port = std::uniform_int_distribution<int>(20000, 55000)(random);
        if (PortFree(port) && PortFree(port + 10000))
            return port;
    }
    // Zero means that 200 draws found no free pair.
    return 0;
}

} // namespace

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // sin_port stays zero, which asks the kernel to choose a free port; getsockname then reads
    // back which one. The result is 0 if either call fails.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

PostgresEngine::PostgresEngine() {
#if !MC_HAVE_POSTGRESQL
    why_ = "this build has no PostgreSQL support (MC_WITH_POSTGRESQL=OFF)";
#else
    // The first match wins, so 15 is taken even where 16 or 17 is also installed.
    for (const char* version : {"15", "16", "17", "14", "13"}) {
        const std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
        if (Executable(bin + "/initdb") && Executable(bin + "/postgres")) {
            bin_ = bin;
            break;
        }
    }
    if (bin_.empty()) {
        why_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
        return;
    }
    // mkdtemp writes the real name over the XXXXXX in place, so it needs a modifiable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "mc-pg-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        why_ = "no temporary folder";
        return;
    }
    // Set only once the folder exists, because the destructor deletes whatever dir_ names, with
    // all its contents.
    dir_ = pattern;
    // Prefix for every PostgreSQL command: empty for an ordinary user, a setpriv call when running
    // as root.
    std::vector<std::string> as;
    if (::geteuid() == 0) {
        // initdb and postgres refuse root: an unprivileged account owns the cluster.
        const passwd* pw = ::getpwnam("postgres");
        if (pw == nullptr)
            pw = ::getpwnam("nobody");
        if (pw == nullptr) {
            why_ = "running as root and no unprivileged account (postgres, nobody) to run PostgreSQL";
            return;
        }
        // Kept for the destructor, which has to run pg_ctl under the same account.
        user_ = pw->pw_name;
        if (::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            why_ = "cannot hand the temporary folder to " + user_;
            return;
        }
        as = {"setpriv", "--reuid=" + std::to_string(pw->pw_uid), "--regid=" + std::to_string(pw->pw_gid),
              "--clear-groups", "--"};
    }
    // Puts the prefix before the program. Its closing "--" stops setpriv from reading options such
    // as -D as its own.
    auto command = [&](std::vector<std::string> args) {
        std::vector<std::string> all = as;
        all.insert(all.end(), args.begin(), args.end());
        return all;
    };
    std::string out;
    // With -A trust the role mc logs in without a password, which the addresses built below rely
    // on.
    if (Run(command({bin_ + "/initdb", "-D", (dir_ / "data").string(), "-A", "trust", "-U", "mc", "--no-sync",
                     "-E", "UTF8", "--locale=C"}),
            &out) != 0) {
        why_ = "initdb failed: " + out.substr(0, 600);
        return;
    }
    port_ = FreePort();
    // Tests kill server nodes, never the database: its own syncs are not needed here.
    const pid_t pid =
        Spawn(command({bin_ + "/postgres", "-D", (dir_ / "data").string(), "-p", std::to_string(port_), "-c",
                       "listen_addresses=127.0.0.1", "-c", "unix_socket_directories=", "-c", "fsync=off",
                       "-c", "max_connections=200", "-c", "shared_buffers=32MB"}),
              (dir_ / "postgres.log").string());
    // Set before the server is known to answer, so that one which never becomes ready is still
    // stopped by the destructor.
    started_ = pid > 0;
    const std::string admin = "postgresql://mc@127.0.0.1:" + std::to_string(port_) + "/postgres";
    ok_ = WaitFor(
        [&] {
            // PQconnectdb hands back a connection object even when connecting failed, so each
            // attempt has to end in PQfinish.
            PGconn* c = PQconnectdb(admin.c_str());
            const bool up = PQstatus(c) == CONNECTION_OK;
            PQfinish(c);
            return up;
        },
        15000);
    if (!ok_)
        why_ = "PostgreSQL did not start: " + Tail(dir_ / "postgres.log");
#endif
}

PostgresEngine::~PostgresEngine() {
    if (started_) {
        std::vector<std::string> stop;
        if (!user_.empty()) {
            const passwd* pw = ::getpwnam(user_.c_str());
            stop = {"setpriv", "--reuid=" + std::to_string(pw->pw_uid),
                    "--regid=" + std::to_string(pw->pw_gid), "--clear-groups", "--"};
        }
        // Immediate mode skips the orderly shutdown, as the data is deleted next anyway; -w waits
        // for the server to be gone before its folder is removed.
        stop.insert(stop.end(),
                    {bin_ + "/pg_ctl", "-D", (dir_ / "data").string(), "-m", "immediate", "-w", "stop"});
        std::string out;
        Run(stop, &out);
    }
    if (!dir_.empty()) {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::string PostgresEngine::NewDatabase() {
    // Process 4321 gets t4321_1, then t4321_2. The leading letter is needed because an unquoted
    // SQL name cannot start with a digit.
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
    const std::string base = "postgresql://mc@127.0.0.1:" + std::to_string(port_) + "/";
#if !MC_HAVE_POSTGRESQL
    throw std::runtime_error("no PostgreSQL support in this build: " + base + name);
#else
    // CREATE DATABASE has to be sent from a database that already exists, here the default one
    // named postgres.
    PGconn* c = PQconnectdb((base + "postgres").c_str());
    // The name is made here of digits: nothing from outside reaches this statement.
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    // Read before PQclear frees the result; both objects are released before the throw so that a
    // failure leaks nothing.
    const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQfinish(c);
    if (!made)
        throw std::runtime_error("CREATE DATABASE failed");
    return base + name;
#endif
}

RedisEngine::RedisEngine(int masters) : cluster_(masters > 1) {
    if (!Executable("/usr/bin/redis-server")) {
        why_ = "Redis is not installed (no /usr/bin/redis-server)";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "mc-redis-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        why_ = "no temporary folder";
        return;
    }
    dir_ = pattern;
    for (int i = 0; i < masters; ++i) {
        // Port and pid are added together, so index i means the same server in both lists; -1
        // stands for no process.
        ports_.push_back(cluster_ ? FreeClusterPort() : FreePort());
        pids_.push_back(-1);
        if (!StartOne(i))
            return;
    }
    if (cluster_) {
        // Runs after all nodes answer, since redis-cli contacts each of them. --cluster-yes
        // accepts the proposed layout, which would otherwise wait for a typed answer.
        std::vector<std::string> create = {"redis-cli", "--cluster", "create"};
        for (int port : ports_)
            create.push_back("127.0.0.1:" + std::to_string(port));
        create.insert(create.end(), {"--cluster-replicas", "0", "--cluster-yes"});
        std::string out;
        if (Run(create, &out) != 0) {
            why_ = "redis-cli --cluster create failed: " + out.substr(0, 600);
            return;
        }
        // The create command can return before the nodes agree on the cluster's state, so server 0
        // is asked until it reports ok.
        if (!WaitFor(
                [&] {
                    return Cli({"cluster", "info"}).find("cluster_state:ok") != std::string::npos;
                },
                15000)) {
            why_ = "the Redis cluster did not come up";
            return;
        }
    }
    ok_ = true;
}

bool RedisEngine::StartOne(int i) {
    const std::string port = std::to_string(ports_[i]);
    // An empty --save and --appendonly no turn off both kinds of persistence, which is why a
    // restarted server comes back without keys.
    std::vector<std::string> args = {
        "/usr/bin/redis-server", "--port", port,    "--bind",      "127.0.0.1",        "--save", "",
        "--appendonly",          "no",     "--dir", dir_.string(), "--protected-mode", "no"};
    // The nodes share one folder, so each needs its own config file. Redis keeps the node's
    // identity and slots there, and a restarted node reads them back.
    if (cluster_)
        args.insert(args.end(),
                    {"--cluster-enabled", "yes", "--cluster-config-file",
                     (dir_ / ("nodes-" + port + ".conf")).string(), "--cluster-node-timeout", "2000"});
    pids_[i] = Spawn(args, (dir_ / ("redis-" + port + ".log")).string());
    // Until the server listens, redis-cli prints an error without PONG and the poll goes on.
    if (!WaitFor([&] { return Cli({"ping"}, i).find("PONG") != std::string::npos; }, 10000)) {
        why_ = "redis-server did not start: " + Tail(dir_ / ("redis-" + port + ".log"));
        return false;
    }
    return true;
}

RedisEngine::~RedisEngine() {
    for (int pid : pids_) {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::string RedisEngine::Address() const {
    // Port 0 appears when construction stopped before a port was chosen.
    return "redis://127.0.0.1:" + std::to_string(ports_.empty() ? 0 : ports_[0]);
}

bool RedisEngine::RestartEmpty(int i) {
    if (pids_[i] > 0) {
        ::kill(pids_[i], SIGKILL);
        ::waitpid(pids_[i], nullptr, 0);
        pids_[i] = -1;
    }
    return StartOne(i);
}

std::string RedisEngine::Cli(const std::vector<std::string>& args, int i) const {
    std::vector<std::string> all = {"redis-cli", "-h", "127.0.0.1", "-p", std::to_string(ports_[i])};
    all.insert(all.end(), args.begin(), args.end());
    std::string out;
    // The exit status is dropped: callers see a failure only as error text in the output.
    Run(all, &out);
    return out;
}

PostgresEngine& SharedPostgres() {
    // Built on the first call and destroyed at normal process exit, so a run that never asks for
    // PostgreSQL never starts it.
    static PostgresEngine engine;
    return engine;
}

RedisEngine& SharedRedis() {
    static RedisEngine engine;
    return engine;
}

// Each call for postgresql makes another database, and throws if that fails, so check Ok() first.
// Other names give an empty string.
std::string StoreFor(const std::string& engine) {
    if (engine == "postgresql")
        return SharedPostgres().NewDatabase();
    return {};
}

} // namespace servertest

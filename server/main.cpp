// motocircuit-server: the game server (profiles, files, leaderboard, invites,
// account restore) over HTTPS, and its admin commands.
#include "server/admin/AdminCommands.h"
#include "server/api/Api.h"
#include "server/config/ServerConfig.h"
#include "server/domain/FileStore.h"
#include "server/domain/GameService.h"
#include "server/domain/HouseAds.h"
#include "server/http/HttpServer.h"
#include "server/store/Store.h"
#include "server/tls/LocalCa.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

// The settings part comes from ServerConfig::FlagsHelp(), so this text holds only the two command
// forms. main prints it for help, for a missing command and for an unknown one.
std::string Usage() {
    return "usage:\n"
           "  motocircuit-server serve --data DIR [--config FILE] [--listen ADDR:PORT] [--project NAME] "
           "[--key P]\n"
           "                           [other settings as flags]\n"
           "  motocircuit-server admin --data DIR [--config FILE] COMMAND ...   (admin --help)\n"
           "settings (config file keys use underscores, flags dashes):\n" +
           server::ServerConfig::FlagsHelp();
}

// The link /proc/self/exe names the running binary even when argv0 is a bare name found through
// PATH. If the link can't be read, argv0 is resolved against the current directory instead.
std::filesystem::path SelfExe(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

// Leaves the bound address as one line in the data directory and reads it back. A file that can't
// be opened, is empty or differs from the address throws, which ends Serve.
void WriteListenFile(const std::filesystem::path& dataDir, const std::string& address) {
    const auto path = dataDir / "listen.txt";
    server::WriteFileAtomically(path, address + "\n", 0600);
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != address)
        throw server::ConfigError(path.string() + " does not read back as written");
}

// Everything the server makes (the store and its journal, keys, logs) is
// for its own user only: the account ids in them are the profiles' credentials.
void KeepFilesPrivate(const std::filesystem::path& dataDir) {
    // Failures land in ec and don't throw, so a file that can't be changed doesn't stop the start
    // here.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    using std::filesystem::perms;
    // Mode 0700 also shuts other users out of whatever lies deeper in the directory.
    std::filesystem::permissions(dataDir, perms::owner_all, ec);
    // The umask set in main acts only on files made from now on, so files left by earlier runs get
    // mode 0600 here. Absent ones, as on a first start, are skipped.
    for (const char* name :
         {"motocircuit.db", "motocircuit.db-wal", "motocircuit.db-shm", "api.key", "listen.txt"})
        if (std::filesystem::exists(dataDir / name, ec))
            std::filesystem::permissions(dataDir / name, perms::owner_read | perms::owner_write, ec);
}

// Every connection is a descriptor: raise the soft limit up to the hard one.
void RaiseOpenFileLimit(int connections) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    // The extra 256 leaves room for descriptors that are not client connections. 1024 connections
    // ask for 1280.
    const rlim_t wanted = static_cast<rlim_t>(connections) + 256;
    if (limit.rlim_cur >= wanted)
        return;
    // An unprivileged process can't go above its hard limit. With 1280 wanted, a hard limit of
    // 4096 gives 1280, while one of 1100 gives 1100 and the warning below.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < wanted)
        std::cerr << "motocircuit-server: the open-file limit (" << limit.rlim_cur
                  << ") is below max_connections (" << connections << ")" << std::endl;
}

// Builds the parts from the store upwards, runs until a signal comes and takes them down again.
// Locals are destroyed in reverse order, so keep each object declared after the ones it is given.
int Serve(const std::vector<std::string>& args, const std::filesystem::path& self) {
    using namespace server;
    ServerConfig config = ServerConfig::FromArgs(args);
    KeepFilesPrivate(config.dataDir);
    config.Resolve(self);

    // Signals are taken by sigwait below; every thread started after this inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Without the block, SIGINT or SIGTERM would by default kill the process at once, and the
    // orderly stop at the end would not run.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    std::string certFile = config.cert, keyFile = config.certKey;
    // True when exactly one of the two is set. Both empty is allowed and leads to the local
    // certificate below.
    if (certFile.empty() != keyFile.empty())
        throw ConfigError("cert and cert_key go together");
    if (certFile.empty()) {
        const TlsFiles tls = LocalCa::Ensure(config.dataDir / "tls");
        certFile = tls.cert.string();
        keyFile = tls.key.string();
    }
    Store::Options storeOptions;
    storeOptions.maxBatch = config.commitBatch;
    // Megabytes to bytes. The value is widened before the shift, so 4096 MB becomes 4294967296 and
    // doesn't overflow 32 bits.
    storeOptions.journalBytes = static_cast<std::int64_t>(config.journalMb) << 20;
    storeOptions.checkpointIntervalMs = config.checkpointIntervalMs;
    storeOptions.connections = config.storeConnections;
    // With the ranking in Redis every node changes it itself: no announcements needed.
    storeOptions.announce = config.redis.empty();
    const auto storePtr = Store::Open(config.store, config.dataDir, storeOptions);
    Store& store = *storePtr;
    FileStore files(config.FilesDir());
    GameService service(store, files, config);
    // The callback holds a reference to service, which is destroyed before store. It must
    // therefore be unhooked before this function returns.
    store.SetOnExternalChange([&service](SqlConnection& conn, std::optional<std::int64_t> no) {
        service.OnExternalChange(conn, no);
    });
    HouseAdService houseAds(store);
    Api api(service, config, &houseAds);
    AccessLog log(config.accessLog);

    HttpServer::Options options;
    options.host = config.ListenHost();
    options.port = config.ListenPort();
    // Zero or less means automatic: 8 hardware threads give 16, one gives 4.
    // hardware_concurrency() may return 0 when the number is unknown, and the minimum of 4 covers
    // that too.
    options.threads = config.threads > 0
                          ? config.threads
                          : std::max(4, 2 * static_cast<int>(std::thread::hardware_concurrency()));
    options.maxConnections = config.maxConnections;
    options.perIpConnections = config.perIpConnections;
    options.connectionTimeoutS = config.connectionTimeoutS;
    options.requestTimeoutS = config.requestTimeoutS;
    // Has to happen before http.Start(), which begins to accept connections.
    RaiseOpenFileLimit(config.maxConnections);
    options.maxBodyBytes = static_cast<std::size_t>(config.maxBodyBytes);
    options.maxHeaders = config.maxHeaders;
    options.maxHeaderBytes = static_cast<std::size_t>(config.maxHeaderBytes);
    options.maxUrlBytes = static_cast<std::size_t>(config.maxUrlBytes);
    options.blockingThreads = config.writeThreads;
    options.trustedProxies = config.TrustedProxyList();
    // HttpServer takes the PEM text itself, not file names, so an unreadable file shows before the
    // server starts.
    options.certPem = ReadTextFile(certFile);
    options.keyPem = ReadTextFile(keyFile);
    // The handler refers to api and HttpServer keeps a reference to log, so both must outlive
    // http. Being declared earlier, they do.
    HttpServer http(
        options, [&api](const HttpRequest& request) { return api.Handle(request); }, &Api::Redact, log,
        &Api::IsBlocking);
    http.Start();
    // A colon in the host marks an IPv6 address, which needs brackets before a port: "::1" with
    // port 8443 becomes "[::1]:8443".
    const bool v6 = options.host.find(':') != std::string::npos;
    const std::string bound =
        (v6 ? "[" + options.host + "]" : options.host) + ":" + std::to_string(http.Port());
    // The bound address serves as the public one only if none is configured. It is known only now
    // because it uses http.Port() and not the configured port.
    if (config.publicAddress.empty())
        service.SetPublicAddress(bound);
    // Written after Start() has succeeded, so a failed start doesn't announce an address.
    WriteListenFile(config.dataDir, bound);
    std::cerr << "motocircuit-server: listening on https://" << bound << " (project " << config.project
              << ", " << options.threads << " threads, data " << config.dataDir.string() << ")" << std::endl;

    int received = 0;
    // The main thread sleeps here for the server's whole life. SIGINT and SIGTERM are treated
    // alike.
    sigwait(&signals, &received);
    std::cerr << "motocircuit-server: stopping" << std::endl;
    // Requests must end first, while api, service and store still exist for the handlers to use.
    http.Stop();
    // The store's writer outlives the service (declared before it): it must not reach the
    // leaderboard of a service being destroyed. Unhooking waits for a reload under way.
    store.SetOnExternalChange(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ::umask(077); // see KeepFilesPrivate; admin commands make journal files too
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto self = SelfExe(argv[0]);
    // Asked-for help goes to standard output with status 0. A missing command is an error: the
    // same text on standard error and status 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? std::cerr : std::cout) << Usage();
        return args.empty() ? 2 : 0;
    }
    // Forming begin() + 1 relies on the check above, which has already returned for an empty list.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (args[0] == "serve") {
            // Help is looked for only as the first argument after serve. For admin, --help is
            // passed on to RunAdmin.
            if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
                std::cout << Usage();
                return 0;
            }
            return Serve(rest, self);
        }
        if (args[0] == "admin")
            return server::RunAdmin(rest, self.string(), {std::cout, std::cerr});
    } catch (const std::exception& e) {
        // Start-up errors end here too, such as the std::runtime_error from HttpServer::Start().
        // They give one line and status 2.
        std::cerr << "motocircuit-server: " << e.what() << std::endl;
        return 2;
    }
    // Reached only when the command was neither serve nor admin, since both return from inside the
    // try block.
    std::cerr << "motocircuit-server: unknown command " << args[0] << "\n" << Usage();
    return 2;
}

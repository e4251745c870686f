#pragma once
// A small https server on 127.0.0.1 for tests that talk to the web: python3's http.server with a
// self-signed certificate that openssl makes for this test only, in a folder of the test's own.
// The test gives the request handler, a python class named H; this class adds the rest: the TLS
// socket, a port picked by the system (read back from the folder), a stop after `lifetime`
// seconds if the test does not stop it sooner through its process id. ok() is false when python3
// or openssl are missing; tests then skip.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/files/test_temp_folder.h"

extern char** environ;

namespace test_support {

class PythonHttpsServer {
public:
    // `handler` is python that defines the request handler class H; `dir` (the folder, the
    // script's first argument) is already set when it runs.
    PythonHttpsServer(const std::string& handler, int lifetime) {
        if (folder_.Path().empty()) return;
        const std::string dir = folder_.Path().string();
        const std::string makeCert =
            "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + dir + "/key.pem' -out '" + dir +
            "/cert.pem' -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1" + " >/dev/null 2>&1";
        if (std::system(makeCert.c_str()) != 0) return;
        std::ofstream(folder_ / "server.py")
            << "import http.server, ssl, sys, threading, os\n"
               "dir = sys.argv[1]\n"
            << handler << R"PY(
class S(http.server.ThreadingHTTPServer):
    daemon_threads = True
    def handle_error(self, *a): pass  # clients that hang up on purpose (size caps, redirect limits)
server = S(("127.0.0.1", 0), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(dir + "/cert.pem", dir + "/key.pem")
server.socket = ctx.wrap_socket(server.socket, server_side=True)
open(dir + "/port.tmp", "w").write(str(server.server_address[1]))
os.rename(dir + "/port.tmp", dir + "/port")
)PY"
            << "threading.Timer(" << lifetime << ", server.shutdown).start()\nserver.serve_forever()\n";
        const std::string script = dir + "/server.py";
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), const_cast<char*>(dir.c_str()),
                        nullptr};
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(folder_ / "port");
            in >> port_;
        }
    }
    ~PythonHttpsServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PythonHttpsServer(const PythonHttpsServer&) = delete;
    PythonHttpsServer& operator=(const PythonHttpsServer&) = delete;

    bool ok() const { return port_ != 0; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "https://" + Host() + path; }
    std::string CaFile() const { return (folder_ / "cert.pem").string(); }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    platform::testing::TempFolder folder_;
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace test_support

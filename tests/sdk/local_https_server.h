#pragma once
// A small https server on 127.0.0.1 for the web tests, run by python3 with a self-signed
// certificate made by openssl for this test only. It serves:
//   /values     a JSON object of remote values
//   /malformed  text that is not JSON
//   /huge       one megabyte of JSON
//   /loop       a redirect to itself, forever
//   /downgrade  a redirect to a plain http:// address
// It stops by itself after 60 seconds; the test stops it sooner through its process id. Tests
// skip when python3 or openssl are missing.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/files/test_temp_folder.h"

extern char** environ;

namespace sdk_test {

class LocalHttpsServer {
public:
    LocalHttpsServer() {
        if (folder_.Path().empty()) return;
        const std::string dir = folder_.Path().string();
        const std::string makeCert =
            "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + dir + "/key.pem' -out '" + dir +
            "/cert.pem' -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1" + " >/dev/null 2>&1";
        if (std::system(makeCert.c_str()) != 0) return;
        std::ofstream(folder_ / "server.py") << R"PY(
import http.server, ssl, sys, threading, json
dir = sys.argv[1]
class H(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a): pass
    def body(self, text, code=200):
        data = text.encode()
        self.send_response(code)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        if self.path == "/values": self.body(json.dumps({"config_time_show_ad_worm": "45", "min_value_revenue": 2.5}))
        elif self.path == "/malformed": self.body("{ this is not json")
        elif self.path == "/huge": self.body('{"k":"' + "x" * (1024 * 1024) + '"}')
        elif self.path in ("/loop", "/downgrade"):
            self.send_response(302)
            self.send_header("Location", "/loop" if self.path == "/loop" else "http://127.0.0.1:9/values")
            self.send_header("Content-Length", "0")
            self.end_headers()
        else: self.body("{}", 404)
class S(http.server.ThreadingHTTPServer):
    def handle_error(self, *a): pass  # clients that hang up on purpose (size cap, redirect limit)
server = S(("127.0.0.1", 0), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(dir + "/cert.pem", dir + "/key.pem")
server.socket = ctx.wrap_socket(server.socket, server_side=True)
open(dir + "/port.tmp", "w").write(str(server.server_address[1]))
import os; os.rename(dir + "/port.tmp", dir + "/port")
threading.Timer(60, server.shutdown).start()
server.serve_forever()
)PY";
        const std::string script = dir + "/server.py";
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), const_cast<char*>(dir.c_str()),
                        nullptr};
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        for (int i = 0; i < 100 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(folder_ / "port");
            in >> port_;
        }
    }

    ~LocalHttpsServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool ok() const { return port_ != 0; }
    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    std::string CaFile() const { return (folder_ / "cert.pem").string(); }

private:
    platform::testing::TempFolder folder_;
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace sdk_test

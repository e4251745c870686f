#pragma once
// The promotion server of the tests: https on 127.0.0.1 (python3's http.server with a
// certificate openssl makes for this test only), serving from a folder the test fills.
//   /api/cross_promotion?...  the file "answer" of the folder, or, by the word in the file "mode":
//                             garbage (not JSON), loop (a redirect to itself), stall (headers,
//                             then silence), huge (100 MB), liar (a body longer than its
//                             Content-Length)
//   /files/NAME               the file NAME of the folder ("huge" and "stall" as above)
// Every request's path is appended to the file "log". It stops by itself after 90 seconds; the
// test stops it sooner. Tests skip when python3 or openssl are missing.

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

namespace promo_test {

class PromoServer {
public:
    PromoServer() {
        if (folder_.Path().empty()) return;
        const std::string dir = folder_.Path().string();
        const std::string makeCert =
            "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + dir + "/key.pem' -out '" + dir +
            "/cert.pem' -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1" + " >/dev/null 2>&1";
        if (std::system(makeCert.c_str()) != 0) return;
        std::ofstream(folder_ / "server.py") << R"PY(
import http.server, ssl, sys, threading, time, os
dir = sys.argv[1]
def read(name):
    try:
        with open(os.path.join(dir, name), "rb") as f: return f.read()
    except OSError: return None
class H(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a): pass
    def send(self, data, code=200, length=None):
        self.send_response(code)
        self.send_header("Content-Length", str(len(data) if length is None else length))
        self.end_headers()
        self.wfile.write(data)
    def special(self, mode):
        if mode == "garbage": self.send(b"{ this is not json ]"); return True
        if mode == "loop":
            self.send_response(302); self.send_header("Location", self.path); self.send_header("Content-Length", "0"); self.end_headers(); return True
        if mode == "stall":
            self.send_response(200); self.send_header("Content-Length", "100"); self.end_headers(); self.wfile.flush(); time.sleep(20); return True
        if mode == "huge":
            self.send_response(200); self.send_header("Content-Length", str(100 * 1024 * 1024)); self.end_headers()
            chunk = b"x" * 65536
            for _ in range(1600): self.wfile.write(chunk)
            return True
        if mode == "liar": self.send(b'{"App": []}' + b" " * 100000 + b"tail", length=11); return True
        return False
    def do_GET(self):
        with open(os.path.join(dir, "log"), "a") as f: f.write(self.path + "\n")
        if self.path.startswith("/api/cross_promotion?"):
            mode = (read("mode") or b"").decode().strip()
            if self.special(mode): return
            body = read("answer")
            self.send(body if body is not None else b"{}", 200 if body is not None else 404)
        elif self.path.startswith("/files/"):
            name = self.path[len("/files/"):]
            if self.special(name): return
            body = read(os.path.basename(name)) if "/" not in name else None
            self.send(body if body is not None else b"missing", 200 if body is not None else 404)
        else: self.send(b"missing", 404)
class S(http.server.ThreadingHTTPServer):
    daemon_threads = True
    def handle_error(self, *a): pass
server = S(("127.0.0.1", 0), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(dir + "/cert.pem", dir + "/key.pem")
server.socket = ctx.wrap_socket(server.socket, server_side=True)
open(dir + "/port.tmp", "w").write(str(server.server_address[1]))
os.rename(dir + "/port.tmp", dir + "/port")
threading.Timer(90, server.shutdown).start()
server.serve_forever()
)PY";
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
    ~PromoServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool ok() const { return port_ != 0; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "https://" + Host() + path; }
    std::string CaFile() const { return (folder_ / "cert.pem").string(); }
    std::filesystem::path File(const std::string& name) const { return folder_ / name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    // How many requests asked for a path starting with `prefix`.
    int Requests(const std::string& prefix) const {
        std::ifstream in(folder_ / "log");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
        return n;
    }

private:
    platform::testing::TempFolder folder_;
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace promo_test

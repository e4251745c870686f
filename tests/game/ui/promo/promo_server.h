#pragma once
// The promotion server of the tests: https on 127.0.0.1 (support/python_https_server.h), serving
// from a folder the test fills.
//   /api/cross_promotion?...  the file "answer" of the folder, or, by the word in the file "mode":
//                             garbage (not JSON), loop (a redirect to itself), stall (headers,
//                             then silence), huge (100 MB), liar (a body longer than its
//                             Content-Length)
//   /files/NAME               the file NAME of the folder ("huge" and "stall" as above)
// Every request's path is appended to the file "log". It stops by itself after 90 seconds; the
// test stops it sooner. Tests skip when python3 or openssl are missing.

#include <fstream>
#include <string>

#include "support/python_https_server.h"

namespace promo_test {

class PromoServer : public test_support::PythonHttpsServer {
public:
    PromoServer() : PythonHttpsServer(kHandler, 90) {}

    std::filesystem::path File(const std::string& name) const { return Folder() / name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Folder() / name, std::ios::binary) << bytes;
    }
    // How many requests asked for a path starting with `prefix`.
    int Requests(const std::string& prefix) const {
        std::ifstream in(Folder() / "log");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
        return n;
    }

private:
    static constexpr const char* kHandler = R"PY(import time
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
)PY";
};

}  // namespace promo_test

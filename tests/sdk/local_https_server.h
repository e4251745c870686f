#pragma once
// A small https server on 127.0.0.1 for the web tests (see support/python_https_server.h). It
// serves:
//   /values     a JSON object of remote values
//   /malformed  text that is not JSON
//   /huge       one megabyte of JSON
//   /loop       a redirect to itself, forever
//   /downgrade  a redirect to a plain http:// address
// It stops by itself after 60 seconds. Tests skip when python3 or openssl are missing.

#include "support/python_https_server.h"

namespace sdk_test {

class LocalHttpsServer : public test_support::PythonHttpsServer {
public:
    LocalHttpsServer() : PythonHttpsServer(kHandler, 60) {}

private:
    static constexpr const char* kHandler = R"PY(import json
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
)PY";
};

}  // namespace sdk_test

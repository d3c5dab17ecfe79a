#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vx::test {

struct Request {
    std::string method;
    std::string target;
    std::string headers;
    std::string body;
};

// What the server does with a request.
struct Answer {
    enum class Kind { Reply, Silent } kind = Kind::Reply;
    int status = 200;
    std::string body;

    static Answer reply(std::string body, int status = 200) { return {Kind::Reply, status, std::move(body)}; }
    static Answer silent() { return {Kind::Silent, 0, {}}; }
};

// An HTTP server on 127.0.0.1 that records each request. The n-th request
// gets answers[n], the last answer repeating. With a TLS context it speaks
// HTTPS. Its threads stop when it is destroyed, or by themselves after a
// bounded lifetime.
class TestServer {
public:
    explicit TestServer(std::vector<Answer> answers, std::uint16_t port = 0, SSL_CTX* tls = nullptr);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string address() const;
    std::vector<Request> requests() const;

private:
    void acceptLoop();
    void serve(int fd);
    bool stopping() const;

    std::vector<Answer> answers_;
    SSL_CTX* tls_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::chrono::steady_clock::time_point deadline_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};

// A loopback port that nothing listens on.
std::uint16_t closedPort();

// The elements of an XML document in document order, as path ("A/B/C") and
// text content; nothing when the document is not well-formed.
std::optional<std::vector<std::pair<std::string, std::string>>> xmlElements(const std::string& document);

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets (or with nullptr, unsets) an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

private:
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace vx::test

/*
 * Runs a small HTTP or HTTPS server on loopback inside the test process, and adds helpers for a
 * port that refuses connections, flat XML reading, temporary directories and environment
 * variables. The constructor opens the listener and starts an accept thread, which gives each
 * connection a handler thread of its own. A handler reads one request, records it, picks the
 * answer by its place in the record and closes the connection. Handlers share the record under a
 * mutex, and sockets are polled in short ticks so that the loops notice a stop soon.
 */
#include "testserver.h"

#include <expat.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace vx::test {

namespace {

// Loopback requests must not go through a proxy set in the environment, and
// a client hanging up on the TLS server must not kill the test process.
const bool testProcessReady = [] {
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

// Counted from construction of the server, not per connection: a client connecting at second 19
// has about one second left to send its request.
constexpr auto lifetime = std::chrono::seconds(20);
constexpr int tick = 50; // ms between looks at the stop flag

// Port 0 lets the kernel choose a free port, which boundPort reads back. On failure the descriptor
// is closed before the throw, so a caller owns only what is returned.
int listenOn(std::uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int on = 1;
    // Lets a test bind a fixed port again while connections of an earlier server are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1:" + std::to_string(port));
    }
    return fd;
}

std::uint16_t boundPort(int fd)
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// One accepted connection, plain or TLS, non-blocking.
class Connection {
public:
    // Takes ownership of the descriptor but only borrows the TLS context. Non-blocking mode keeps
    // a silent client from holding the thread beyond a tick.
    Connection(int fd, SSL_CTX* tls) : fd_(fd)
    {
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        if (tls) {
            ssl_ = SSL_new(tls);
            SSL_set_fd(ssl_, fd_);
            // The handshake then happens inside the first SSL_read calls, so there is no separate
            // accept step.
            SSL_set_accept_state(ssl_);
        }
    }
    ~Connection()
    {
        if (ssl_) {
            // Called once, this sends the close notice without waiting for the peer's. SSL_set_fd
            // leaves the descriptor to its owner, hence the close below in both modes.
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        close(fd_);
    }

    // Wait means nothing was available yet and the call may be repeated; Closed covers an orderly
    // end and a failure alike.
    enum class Io { Data, Wait, Closed };

    Io read(std::string& into)
    {
        char buffer[4096];
        if (ssl_) {
            const int n = SSL_read(ssl_, buffer, sizeof buffer);
            if (n > 0) {
                into.append(buffer, static_cast<std::size_t>(n));
                return Io::Data;
            }
            const int err = SSL_get_error(ssl_, n);
            // TLS may need to write during a read. waitReadable polls for input only, so such a
            // read is retried after about one tick at the latest.
            return err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE ? Io::Wait : Io::Closed;
        }
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return Io::Data;
        }
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? Io::Wait : Io::Closed;
    }

    // Some bytes may already sit decrypted inside the TLS object.
    bool pending() const { return ssl_ && SSL_pending(ssl_) > 0; }

    void waitReadable() const
    {
        // poll sees only the socket, so bytes already decrypted would otherwise sit unread for a
        // whole tick.
        if (pending())
            return;
        pollfd p{fd_, POLLIN, 0};
        poll(&p, 1, tick);
    }

    // Returns true only when everything was handed over; a raised stop flag ends it early. If 6000
    // of 10000 bytes are taken, the next round sends 4000 from offset 6000.
    bool writeAll(const std::string& data, const std::atomic<bool>& stop)
    {
        std::size_t done = 0;
        while (done < data.size() && !stop) {
            ssize_t n;
            if (ssl_) {
                n = SSL_write(ssl_, data.data() + done, static_cast<int>(data.size() - done));
                if (n <= 0) {
                    const int err = SSL_get_error(ssl_, static_cast<int>(n));
                    if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE)
                        return false;
                    // The offset stays put, so the retry passes the same buffer and length, as
                    // OpenSSL requires after a wanted read or write.
                    n = 0;
                }
            } else {
                n = send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
                if (n < 0) {
                    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                        return false;
                    n = 0;
                }
            }
            done += static_cast<std::size_t>(n);
            if (done < data.size()) {
                pollfd p{fd_, POLLOUT, 0};
                poll(&p, 1, tick);
            }
        }
        return done == data.size();
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
};

// Changes ASCII letters only and keeps the length, so positions found in the result also fit the
// original text.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The leading CR LF in the pattern ties the match to a line start, so "X-Content-Length:" is not
// taken. The pattern is 17 characters long; strtoul then skips the blank and stops at the CR.
// Without the header the body counts as empty.
std::size_t contentLength(const std::string& headers)
{
    const std::string lowered = lower(headers);
    const auto at = lowered.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    return std::strtoul(headers.c_str() + at + 17, nullptr, 10);
}

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

TestServer::TestServer(std::vector<Answer> answers, std::uint16_t port, SSL_CTX* tls)
    : answers_(std::move(answers)), tls_(tls), deadline_(std::chrono::steady_clock::now() + lifetime)
{
    // serve indexes with size() - 1, which would wrap around on an empty list.
    if (answers_.empty())
        answers_.push_back(Answer::reply(""));
    listener_ = listenOn(port);
    port_ = boundPort(listener_);
    // Started last, because the thread uses the listener at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The accept thread is joined first, since it alone adds to handlers_; after that the list can be
// walked without a lock. The listener is closed once nobody polls it.
TestServer::~TestServer()
{
    stop_ = true;
    acceptor_.join();
    for (auto& handler : handlers_)
        handler.join();
    close(listener_);
}

std::string TestServer::address() const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// Returns a copy, so a test can look at it while handlers go on recording.
std::vector<Request> TestServer::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool TestServer::stopping() const
{
    return stop_ || std::chrono::steady_clock::now() > deadline_;
}

void TestServer::acceptLoop()
{
    while (!stopping()) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, tick) <= 0)
            continue;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Finished handlers stay in the list until the destructor joins them.
        if (fd >= 0)
            handlers_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestServer::serve(int fd)
{
    Connection connection(fd, tls_);
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t total = 0;
    for (;;) {
        if (stopping())
            return;
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            // With a header end at 60 and a Content-Length of 5, the request is complete at 60 + 4
            // + 5 = 69 bytes.
            if (headerEnd != std::string::npos)
                total = headerEnd + 4 + contentLength(data.substr(0, headerEnd + 2));
        }
        if (headerEnd != std::string::npos && data.size() >= total)
            break;
        const auto io = connection.read(data);
        // An incomplete request is neither recorded nor does it use up an answer.
        if (io == Connection::Io::Closed)
            return; // includes a failed TLS handshake
        if (io == Connection::Io::Wait)
            connection.waitReadable();
    }

    Request request;
    const std::string head = data.substr(0, headerEnd);
    const auto lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const auto sp1 = requestLine.find(' ');
    const auto sp2 = requestLine.find(' ', sp1 + 1);
    request.method = requestLine.substr(0, sp1);
    // For "GET /a?x=1 HTTP/1.1" the blanks are at 3 and 10, so the target is the 6 characters from
    // position 4.
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    request.headers = lineEnd == std::string::npos ? std::string() : head.substr(lineEnd + 2);
    request.body = data.substr(headerEnd + 4, total - headerEnd - 4);

    Answer answer;
    {
        // Choosing and recording under one lock gives parallel requests distinct places. With two
        // answers, the first three requests get answers 0, 1 and 1. The answer is copied out so
        // that sending needs no lock.
        const std::lock_guard lock(mutex_);
        answer = answers_[std::min(requests_.size(), answers_.size() - 1)];
        requests_.push_back(std::move(request));
    }

    if (answer.kind == Answer::Kind::Silent) {
        // Hold the connection without a word until the client gives up.
        std::string ignored;
        while (!stopping() && connection.read(ignored) != Connection::Io::Closed)
            connection.waitReadable();
        return;
    }
    const std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status)
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(answer.body.size())
        + "\r\nConnection: close\r\n\r\n" + answer.body;
    connection.writeAll(response, stop_);
}

std::uint16_t closedPort()
{
    const int fd = listenOn(0);
    const std::uint16_t port = boundPort(fd);
    close(fd);
    return port;
}

namespace {

// path and open are stacks that grow and shrink together. "<A><B>x</B>y</A>" yields ("A", "y") and
// ("A/B", "x").
struct ParseState {
    std::vector<std::string> path;
    std::vector<std::size_t> open; // index into elements for each open element
    std::vector<std::pair<std::string, std::string>> elements;
};

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char**)
{
    auto* state = static_cast<ParseState*>(data);
    state->path.emplace_back(name);
    std::string joined;
    for (const auto& part : state->path)
        joined += (joined.empty() ? "" : "/") + part;
    // Taken before the element is added, so it is the new element's index. An index stays valid
    // when the vector reallocates, which a pointer would not.
    state->open.push_back(state->elements.size());
    state->elements.emplace_back(joined, std::string());
}

void XMLCALL endElement(void* data, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(data);
    state->path.pop_back();
    state->open.pop_back();
}

// Expat may deliver one text in several pieces, hence the append. Text goes to the innermost open
// element only.
void XMLCALL characters(void* data, const XML_Char* s, int len)
{
    auto* state = static_cast<ParseState*>(data);
    if (!state->open.empty())
        state->elements[state->open.back()].second.append(s, static_cast<std::size_t>(len));
}

} // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> xmlElements(const std::string& document)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    ParseState state;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, &startElement, &endElement);
    XML_SetCharacterDataHandler(parser, &characters);
    // The final 1 marks the end of input, so an unclosed element or an empty document is an error
    // too.
    const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok)
        return std::nullopt;
    return state.elements;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "smsgateway-test-XXXXXX").string();
    // mkdtemp creates the directory and writes its name over the X's, so the path is taken from
    // the pattern afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    // Copied before the change, as setenv may invalidate getenv's pointer. An empty optional means
    // the variable was unset, which differs from set to "", and the destructor restores either
    // state.
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

} // namespace vx::test

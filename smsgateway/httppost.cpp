/*
 * Turns a configured address into the fixed gateway URL and sends one blocking POST to it with
 * curl. The address is checked and rebuilt first; then a fresh easy handle is set up, run, and
 * judged by its HTTP status. A failure along the way becomes an empty optional, so callers cannot
 * tell the causes apart. Curl's handles, lists and strings sit in smart pointers, which free them
 * on the early returns.
 */
#include "httppost.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace vx {

namespace {

// Bound on a reply, so a misbehaving server cannot exhaust memory.
constexpr std::size_t maxReplySize = 1 << 20;

// One deleter serves the curl types, the overload being chosen by pointer type; curl strings must
// go to curl_free, not to delete.
struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    void operator()(char* s) const { curl_free(s); }
};

template <typename T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

bool curlReady()
{
    // call_once keeps two threads from running the global init together; a failed init is
    // remembered and not tried again.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

size_t collectReply(char* data, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<std::string*>(target);
    const size_t n = size * count;
    // The reply may hold exactly 1048576 bytes; one more makes curl_easy_perform fail, so a
    // cut-off reply is never returned.
    if (reply->size() + n > maxReplySize)
        return 0; // aborts the transfer
    reply->append(data, n);
    return n;
}

} // namespace

std::optional<std::string> gatewayEndpoint(const std::string& address)
{
    if (address.empty() || !curlReady())
        return std::nullopt;
    // curl's own default scheme would be https; a bare host means http here.
    const std::string full = address.find("://") == std::string::npos ? "http://" + address : address;
    CurlPtr<CURLU> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, full.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* rawScheme = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &rawScheme, 0) != CURLUE_OK)
        return std::nullopt;
    const CurlPtr<char> scheme(rawScheme);
    if (std::string_view(scheme.get()) != "http" && std::string_view(scheme.get()) != "https")
        return std::nullopt;
    // No HTTP user or password goes to the gateway; the path is fixed.
    if (curl_url_set(url.get(), CURLUPART_USER, nullptr, 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_PATH, "/com.quobit", 0) != CURLUE_OK)
        return std::nullopt;
    char* rawEndpoint = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &rawEndpoint, 0) != CURLUE_OK)
        return std::nullopt;
    const CurlPtr<char> endpoint(rawEndpoint);
    return std::string(endpoint.get());
}

std::optional<std::string> postToGateway(const GatewaySettings& settings, std::string_view body)
{
    const auto endpoint = gatewayEndpoint(settings.address);
    if (!endpoint)
        return std::nullopt;

    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        return std::nullopt;
    // Without "Expect:" curl would wait for a 100 Continue on larger baskets.
    CurlPtr<curl_slist> headers(curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8"));
    // Appending to a non-empty list returns the same head, so headers still owns the whole list;
    // on failure the list is left as it was and is freed on return.
    if (!headers || !curl_slist_append(headers.get(), "Expect:"))
        return std::nullopt;

    std::string reply;
    const long timeoutMs = static_cast<long>(settings.timeout.count());
    CURL* h = curl.get();
    // curl keeps only a pointer to the body, which need not end in a NUL, so its size is given and
    // the caller's buffer must last through the perform. Redirects are not followed: a 302 comes
    // back as a status and is refused below. NOSIGNAL keeps curl from using signals inside a host
    // program that may have threads.
    bool ok = curl_easy_setopt(h, CURLOPT_URL, endpoint->c_str()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_POST, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collectReply) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply) == CURLE_OK;
    if (ok && !settings.caFile.empty())
        ok = curl_easy_setopt(h, CURLOPT_CAINFO, settings.caFile.c_str()) == CURLE_OK;
    if (!ok || curl_easy_perform(h) != CURLE_OK)
        return std::nullopt;

    long status = 0;
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 200 || status > 299)
        return std::nullopt;
    return reply;
}

} // namespace vx

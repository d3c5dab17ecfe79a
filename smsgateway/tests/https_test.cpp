/*
 * Checks that a send, which carries the password, goes out over TLS only if the server's
 * certificate is trusted and names the address being called. Each case makes a fresh self-signed
 * certificate, runs a local server with it and may hand its PEM file to the Gateway as the trust
 * anchor. The file must be written before the Gateway uses it, and the TLS context must outlive
 * the server that works with it.
 */
#include "gateway.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace vx {
namespace {

using test::Answer;
using test::TempDir;
using test::TestServer;

// A self-signed certificate for the given subject alternative names, with
// its key, loaded into a server context and written out as a PEM file.
class SelfSignedServer {
public:
    SelfSignedServer(const char* altNames, const std::filesystem::path& pemFile)
    {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        if (!key || !cert)
            throw std::runtime_error("openssl");
        // The version field counts from zero, so 2 means X.509 version 3, the one that allows
        // extensions.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        // Both limits are relative to now, from an hour ago to a day ahead, so the certificate is
        // valid whenever the test runs.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(
            name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("smsgateway test"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate its own issuer and
        // lets the PEM file serve as the CA file.
        X509_set_issuer_name(cert.get(), name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, altNames);
        if (!san || !X509_add_ext(cert.get(), san, -1))
            throw std::runtime_error("openssl SAN");
        // X509_add_ext stores a copy, so the extension still belongs to this code and is freed
        // here.
        X509_EXTENSION_free(san);
        // Signing comes after the last change to the certificate, because the signature covers
        // every field set above.
        if (!X509_sign(cert.get(), key.get(), EVP_sha256()))
            throw std::runtime_error("openssl sign");

        // The stream closes when the constructor returns, so the PEM file is complete before a
        // test can use its path.
        std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(pemFile.c_str(), "w"), &std::fclose);
        if (!out || !PEM_write_X509(out.get(), cert.get()))
            throw std::runtime_error("write pem");

        // The context takes its own references to certificate and key, so the local owners may
        // release theirs at the end.
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (!ctx_ || SSL_CTX_use_certificate(ctx_, cert.get()) != 1 || SSL_CTX_use_PrivateKey(ctx_, key.get()) != 1)
            throw std::runtime_error("openssl ctx");
    }
    ~SelfSignedServer() { SSL_CTX_free(ctx_); }
    SSL_CTX* context() const { return ctx_; }

private:
    SSL_CTX* ctx_ = nullptr;
};

struct TlsCase {
    const char* name;
    const char* altNames;
    bool trustTheCertificate;
    bool accepted;
};

void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

class GatewayHttps : public testing::TestWithParam<TlsCase> {};

TEST_P(GatewayHttps, PostsOnlyToACertifiedGateway)
{
    TempDir dir;
    const auto pem = dir.path() / "gateway.pem";
    // Declared before the server, so it is destroyed after it and the context stays valid while
    // the server runs.
    const SelfSignedServer tls(GetParam().altNames, pem);
    TestServer server({Answer::reply("ID:42")}, 0, tls.context());

    GatewaySettings settings;
    settings.address = server.address();
    settings.timeout = std::chrono::seconds(5);
    // Without this the new certificate is known to no trust store, and the handshake has to fail.
    if (GetParam().trustTheCertificate)
        settings.caFile = pem.string();
    Gateway gateway(settings);
    gateway.addtosmsbasket("Gizli", "5321234567");

    const std::string reply = gateway.sendsms("u", "secret", "O", "");
    if (GetParam().accepted) {
        EXPECT_EQ(reply, "ID:42");
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_NE(server.requests()[0].body.find("<PassWord>secret</PassWord>"), std::string::npos);
    } else {
        EXPECT_EQ(reply, "-1");
        EXPECT_TRUE(server.requests().empty()) << "the password reached an unchecked server";
    }
}

// Each refused case breaks one condition only: UnknownIssuer has the right address but no trust,
// NameMismatch has the trust but names a different host.
INSTANTIATE_TEST_SUITE_P(Certificates, GatewayHttps,
    testing::Values(TlsCase{"Trusted", "IP:127.0.0.1", true, true},
        TlsCase{"UnknownIssuer", "IP:127.0.0.1", false, false},
        TlsCase{"NameMismatch", "DNS:gateway.invalid", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx

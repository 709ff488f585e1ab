/*
 * Runs a real room server with a self-signed localhost certificate and checks which clients get
 * through, and that sockets which never start a handshake are dropped. MakeSelfSigned writes the
 * certificate and key to disk, because the server configuration and the client's CA setting take
 * file paths. The RoomTlsTest fixture starts a server on those files before its tests connect, and
 * Settings points a client at that server's port. The deadline and missing-file tests build
 * servers of their own.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "RoomTestSupport.h"
#include "platform/core/Log.h"

using namespace roomtest;

namespace {

struct Pem {
    std::string m_strCertificate;
    std::string m_strKey;
};

// A fresh self-signed certificate for localhost, written as PEM files.
std::optional<Pem> MakeSelfSigned(const std::string& dir) {
    // Each OpenSSL object is held with its own free function, so the early returns below release
    // whatever was already created.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) {
        return std::nullopt;
    }
    // The version field counts from zero: 2 means X.509 v3, the version that allows the extension
    // added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting a minute in the past keeps the certificate valid if the clock is read slightly
    // differently; it lasts an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Issuer and subject are the same name, so this one file can serve both as the server's
    // certificate and as the client's CA file.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)> san(
        X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost"),
        X509_EXTENSION_free);
    // Signing comes last because the signature covers the extension. X509_sign returns the
    // signature's size, so failure is 0, unlike the calls that report success as 1. X509_add_ext
    // stores a copy, and san still frees its own.
    if (!san || X509_add_ext(cert.get(), san.get(), -1) != 1 ||
        X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        return std::nullopt;
    }
    // The process id keeps parallel test processes apart. Calls within one process reuse the same
    // two names and overwrite the files.
    const std::string stem = dir + "/room-" + std::to_string(getpid());
    Pem pem{stem + "-cert.pem", stem + "-key.pem"};
    FILE* c = std::fopen(pem.m_strCertificate.c_str(), "w");
    FILE* k = std::fopen(pem.m_strKey.c_str(), "w");
    // Either file may have failed to open, so writing needs both handles while each is closed on
    // its own check. With no cipher given, the key is written unencrypted.
    const bool ok = c && k && PEM_write_X509(c, cert.get()) == 1 &&
                    PEM_write_PrivateKey(k, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (c) {
        std::fclose(c);
    }
    if (k) {
        std::fclose(k);
    }
    return ok ? std::optional<Pem>(pem) : std::nullopt;
}

class RoomTlsTest : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, so tests can rely on m_pServer being
    // set and started.
    void SetUp() override {
        auto pem = MakeSelfSigned(::testing::TempDir());
        ASSERT_TRUE(pem);
        m_Pem = *pem;
        auto config = TestServerConfig();
        config.m_strTlsCertificate = m_Pem.m_strCertificate;
        config.m_strTlsKey = m_Pem.m_strKey;
        m_pServer = std::make_unique<TestServer>(config);
        ASSERT_TRUE(m_pServer->Started()) << m_pServer->Error();
    }

    RoomSettings Settings(bool tls, const std::string& caFile) const {
        RoomSettings s = TestSettings(m_pServer->Port());
        // Connects by the name the certificate carries, not by a numeric address.
        s.m_strHost = "localhost";
        s.m_bUseTls = tls;
        s.m_strCaFile = caFile;
        return s;
    }

    // Declared first and so destroyed last: the capture is still in place while the server shuts
    // down.
    platform::LogCapture m_Quiet;
    Pem m_Pem;
    std::unique_ptr<TestServer> m_pServer;
};

TEST_F(RoomTlsTest, TrustedCertificateCarriesARoomSession) {
    Bot a(Settings(true, m_Pem.m_strCertificate));
    Bot b(Settings(true, m_Pem.m_strCertificate));
    a.m_Client.Connect("a");
    b.m_Client.Connect("b");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
        return a.m_Client.IsConnectedAndReady() && b.m_Client.IsConnectedAndReady();
    }));
    a.m_Client.CreateRoom("secure");
    // The room has to exist before b can join it, so a's entry is awaited first.
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.m_Client.InRoom(); }));
    b.m_Client.JoinRoom("secure");
    ASSERT_TRUE(PumpUntil({&b}, [&] { return b.m_Client.InRoom(); }));
    a.m_Client.RaiseEvent(2);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.m_Rec.m_Events.size() == 1; }));
}

TEST_F(RoomTlsTest, UntrustedCertificateOrPlainTextFailsToConnect) {
    Bot untrusted(Settings(true, ""));  // the system store does not know our certificate
    Bot plain(Settings(false, ""));
    untrusted.m_Client.Connect("u");
    plain.m_Client.Connect("p");
    // Both clients are pumped until each has recorded a disconnect, which also makes the back()
    // calls below valid.
    ASSERT_TRUE(PumpUntil({&untrusted, &plain}, [&] {
        return !untrusted.m_Rec.m_Disconnects.empty() && !plain.m_Rec.m_Disconnects.empty();
    }));
    EXPECT_EQ(untrusted.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::CONNECT_FAILED);
    EXPECT_EQ(plain.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::CONNECT_FAILED);
    EXPECT_FALSE(untrusted.m_Rec.Has("connected"));
}

// A socket that never starts its handshake is closed at the handshake deadline, whether the
// deadline is the TLS handshake's (the lowest layer's own) or the WebSocket handshake's
// (which closes the lowest layer from above), and its handshake no longer counts.
TEST(RoomHandshakeDeadlineTest, ASilentSocketIsClosedAtTheDeadlineWithAndWithoutTls) {
    platform::LogCapture quiet;
    const auto pem = MakeSelfSigned(::testing::TempDir());
    ASSERT_TRUE(pem);
    for (const bool tls : {false, true}) {
        auto config = TestServerConfig();
        // Three times work together: the server should close after 300 ms, the test accepts up to
        // 5 s, and the receive gives up at 10 s.
        config.m_nHandshakeTimeoutMs = 300;
        if (tls) {
            config.m_strTlsCertificate = pem->m_strCertificate;
            config.m_strTlsKey = pem->m_strKey;
        }
        TestServer server(config);
        ASSERT_TRUE(server.Started()) << server.Error();
        boost::asio::io_context io;
        boost::asio::ip::tcp::socket silent(io);
        silent.connect({boost::asio::ip::make_address("127.0.0.1"), server.Port()});
        // Without a receive timeout, a server that never closed the socket would hang the test
        // instead of failing it.
        const timeval limit{10, 0};
        setsockopt(silent.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        const auto start = std::chrono::steady_clock::now();
        char byte = 0;
        // Zero means the peer closed the connection in an orderly way; a timeout or a reset
        // returns -1 and fails here.
        EXPECT_EQ(recv(silent.native_handle(), &byte, 1, 0), 0)
            << (tls ? "TLS" : "plain") << " " << std::strerror(errno);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
            << (tls ? "TLS" : "plain");
        // The client can see the close before the server has updated its count, so the count is
        // polled instead of read once.
        EXPECT_TRUE(PumpUntil({}, [&] { return server.Server().Stats().m_nHandshakes == 0; }))
            << (tls ? "TLS" : "plain");
    }
}

TEST(RoomTlsConfigTest, MissingCertificateFilesStopTheServerFromStarting) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    config.m_strTlsCertificate = "/nonexistent/cert.pem";
    config.m_strTlsKey = "/nonexistent/key.pem";
    roomserver::RoomServer server(config);
    std::string error;
    // The failure comes back as a false result plus a message, and the message has to mention the
    // certificate.
    EXPECT_FALSE(server.Start(error));
    EXPECT_NE(error.find("certificate"), std::string::npos);
}

}  // namespace

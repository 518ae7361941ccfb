// SPDX-License-Identifier: Apache-2.0
// Error::technicalDescription() names the reason of a failure and contains no secrets.
#include "tests/support/Call.h"
#include "tests/support/Certificates.h"
#include "tests/support/Resolver.h"
#include "tests/support/TestServer.h"

#include <gmock/gmock.h>

#include <fstream>
#include <list>

namespace quorvelkit {
namespace {

using namespace std::chrono_literals;
using namespace quorvelkit::test;
using testing::HasSubstr;
using testing::Not;

struct Failure {
  const char* name;
  std::string url;
  std::int64_t code;
  /// A part of the expected technical text.
  std::string reason;
  std::string caFile = {}, proxy = {};
  std::chrono::milliseconds timeout = 10s;
};

// "http://user:secret@host:port/path?secret"
std::string withSecrets(const std::string& root) {
  const std::size_t host = root.find("//") + 2;
  return root.substr(0, host) + "user:canary@" + root.substr(host) + "/path?q=canary";
}

void expect(const Failure& failure) {
  SCOPED_TRACE(failure.name);
  URLRequest request = requestFor(withSecrets(failure.url), "POST", "canary");
  for (const char* name : {"AccessToken", "Authorization", "Cookie"})
    request.setValue("canary", name);
  request.setTimeoutInterval(failure.timeout);
  const Result result =
      send(request, URLSession::make({.caFile = failure.caFile, .proxy = failure.proxy}));
  ASSERT_EQ(result.code(), failure.code);
  const std::string text = result.error->technicalDescription().value_or("");
  EXPECT_THAT(text, HasSubstr(failure.reason));
  EXPECT_THAT(text, Not(testing::ContainsRegex("canary|user|[^ -~]")));
  EXPECT_EQ(result.error->localizedDescription(),
            URLError::make(failure.code, request.url()).localizedDescription());
}

TEST(TechnicalTextTest, CertificateErrorsHaveReason) {
  const Certificates certificates;
  std::list<TestServer> servers;
  const auto serving = [&](const char* certificate) {
    return servers
        .emplace_back(TestServer::answering([](const auto&, auto&) {}),
                      certificates.tls(certificate))
        .url("");
  };
  const std::string good = serving("good"), missing = "/nonexistent/authorities.pem",
                    trusted = certificates.caFile(), empty = trusted + ".empty",
                    text = trusted + ".text";
  std::ofstream(empty) << "";
  std::ofstream(text) << "no certificate";
  using E = URLError;
  for (const Failure& failure : std::vector<Failure>{
           {"expired", serving("expired"), E::serverCertificateHasBadDate, "expired", trusted},
           {"not yet valid", serving("not-yet-valid"), E::serverCertificateNotYetValid,
            "not yet valid", trusted},
           {"wrong host", serving("other-host"), E::serverCertificateUntrusted, "127.0.0.1",
            trusted},
           {"unknown authority", serving("untrusted"), E::serverCertificateHasUnknownRoot,
            "unable to get local issuer certificate", trusted},
           {"self-signed", serving("self-signed"), E::serverCertificateUntrusted, "self", trusted},
           {"missing CA file, name", good, E::secureConnectionFailed, missing, missing},
           {"missing CA file, reason", good, E::secureConnectionFailed, "No such file", missing},
           {"CA file is a directory", good, E::secureConnectionFailed, "PEM", testing::TempDir()},
           {"empty CA file", good, E::secureConnectionFailed, "PEM", empty},
           {"CA file is not PEM, name", good, E::secureConnectionFailed, text, text},
           {"CA file is not PEM, reason", good, E::secureConnectionFailed, "PEM", text},
       }) {
    expect(failure);
  }
}

TEST(TechnicalTextTest, ConnectionErrorsHaveReason) {
  const TestServer broken([](const ReceivedRequest& received, Connection& connection) {
    if (received.method != "CONNECT") return connection.reset();
    connection.answer(received.target.starts_with("one") ? 407 : 502, "canary",
                      "Proxy-Authenticate: Basic realm=canary\r\n");
  });
  const TestServer silent([](Connection& connection) { connection.stall(); });
  const auto proxyAt = [](const std::string& root) {
    return root.substr(0, root.find("//") + 2) + "user:canary@" + root.substr(root.find("//") + 2);
  };
  const std::string dead = "http://127.0.0.1:" + std::to_string(unusedPort()),
                    port = dead.substr(dead.rfind(':') + 1), far = "http://far.test",
                    farTLS = "https://far.test", longName(300, 'u');
  using E = URLError;
  for (const Failure& failure : std::vector<Failure>{
           {"refused", dead, E::cannotConnectToHost, port},
           {"unknown host", "http://unknown.test", E::cannotFindHost, "unknown.test"},
           {"reset", broken.url(""), E::networkConnectionLost, "reset"},
           {"stall", silent.url(""), E::timedOut, "30 ms", "", "", 30ms},
           {"unknown proxy", far, E::cannotFindHost, "proxy: unknown.test", "",
            proxyAt("http://unknown.test:1")},
           {"refusing proxy", far, E::cannotConnectToHost, port, "", proxyAt(dead)},
           {"proxy requires credentials", "https://one.test", E::networkConnectionLost, "407", "",
            proxyAt(broken.url(""))},
           {"proxy fails", farTLS, E::networkConnectionLost, "502", "", proxyAt(broken.url(""))},
           {"unknown scheme of the proxy", far, E::cannotConnectToHost, "nonsense", "",
            proxyAt("nonsense://127.0.0.1:1")},
           {"invalid port of the proxy", far, E::cannotFindHost, "proxy", "",
            proxyAt("http://127.0.0.1:port")},
           {"space in the password", far, E::cannotFindHost, "unknown.test", "",
            "http://user:can ary/canary@unknown.test"},
           {"@ in the password", far, E::cannotFindHost, "proxy: unknown.test", "",
            "user:canary@canary@unknown.test"},
           {"credentials longer than the error buffer", far, E::cannotConnectToHost, "nonsense", "",
            proxyAt("nonsense://" + longName + ":canary@127.0.0.1:1")},
       }) {
    expect(failure);
  }
}

}  // namespace
}  // namespace quorvelkit

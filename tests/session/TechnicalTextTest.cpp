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

// "http://user:secret@host:port"
std::string withSecrets(const std::string& root) {
  const std::size_t host = root.find("//") + 2;
  return root.substr(0, host) + "user:canary@" + root.substr(host);
}

void expect(const Failure& failure) {
  SCOPED_TRACE(failure.name);
  URLRequest request = requestFor(withSecrets(failure.url) + "/path?q=canary", "POST", "canary");
  for (const char* name : {"AccessToken", "Authorization", "Cookie"})
    request.setValue("canary", name);
  request.setTimeoutInterval(failure.timeout);
  const Result result =
      send(request, URLSession::make({.caFile = failure.caFile, .proxy = failure.proxy}));
  ASSERT_EQ(result.code(), failure.code);
  const std::string text = result.error->technicalDescription().value_or("");
  EXPECT_THAT(text, HasSubstr(failure.reason));
  EXPECT_THAT(text, Not(testing::ContainsRegex("canary|user|[^ -~]")));
  EXPECT_EQ(*result.error, URLError::make(failure.code, request.url(), text));
}

TEST(TechnicalTextTest, CertificateErrorsHaveReason) {
  const Certificates certificates;
  std::list<TestServer> servers;
  const auto serving = [&](const char* certificate) {
    const auto script = TestServer::answering([](const auto&, auto&) {});
    return servers.emplace_back(script, certificates.tls(certificate)).url("");
  };
  const std::string good = serving("good"), missing = "/nonexistent/authorities.pem",
                    trusted = certificates.caFile(), empty = trusted + ".empty",
                    text = trusted + ".text";
  std::ofstream(empty) << "";
  std::ofstream(text) << "no certificate";
  const auto withCertificate = [&](const char* name, std::int64_t code, const char* reason) {
    return Failure{name, serving(name), code, reason, trusted};
  };
  using E = URLError;
  for (const Failure& failure : std::vector<Failure>{
           withCertificate("expired", E::serverCertificateHasBadDate, "expired"),
           withCertificate("not-yet-valid", E::serverCertificateNotYetValid, "not yet valid"),
           withCertificate("other-host", E::serverCertificateUntrusted, "127.0.0.1"),
           withCertificate("untrusted", E::serverCertificateHasUnknownRoot, "get local issuer"),
           withCertificate("self-signed", E::serverCertificateUntrusted, "self"),
           {"no CA file", good, E::serverCertificateHasUnknownRoot, "local issuer"},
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
  const std::string dead = "http://127.0.0.1:" + std::to_string(unusedPort()),
                    port = dead.substr(dead.rfind(':') + 1), longName(300, 'u');
  using E = URLError;
  constexpr auto noHost = E::cannotFindHost, refused = E::cannotConnectToHost;
  const auto through = [](const char* name, const std::string& proxy, std::int64_t code,
                          const std::string& reason) {
    return Failure{name, "http://far.test", code, reason, "", proxy};
  };
  for (const Failure& failure : std::vector<Failure>{
           {"refused", dead, E::cannotConnectToHost, port},
           {"unknown host", "http://unknown.test", E::cannotFindHost, "unknown.test"},
           {"reset", broken.url(""), E::networkConnectionLost, "reset"},
           {"stall", silent.url(""), E::timedOut, "30 ms", "", "", 30ms},
           {"proxy requires credentials", "https://one.test", E::networkConnectionLost, "407", "",
            withSecrets(broken.url(""))},
           {"proxy fails", "https://far.test", E::networkConnectionLost, "502", "",
            withSecrets(broken.url(""))},
           through("unknown proxy", withSecrets("http://unknown.test:1"), noHost,
                   "proxy: unknown.test"),
           through("refusing proxy", withSecrets(dead), refused, port),
           through("unknown scheme", withSecrets("nonsense://127.0.0.1:1"), refused, "nonsense"),
           through("invalid port", withSecrets("http://127.0.0.1:port"), noHost, "proxy"),
           through("space in the password", "http://user:can ary/canary@unknown.test", noHost,
                   "unknown.test"),
           through("@ in the password", "user:canary@canary@unknown.test", noHost,
                   "proxy: unknown.test"),
           through("credentials longer than the error buffer",
                   withSecrets("nonsense://" + longName + ":canary@127.0.0.1:1"), refused,
                   "nonsense"),
       }) {
    expect(failure);
  }
}

}  // namespace
}  // namespace quorvelkit

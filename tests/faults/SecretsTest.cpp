// SPDX-License-Identifier: Apache-2.0
// Secrets are never printed, and no public call disables the verification of servers.
// FaultMatrixTest looks for the same canaries in all failures.
#include "tests/support/PublicHeaders.h"

#include <QuorvelKit/QVBackendless.h>
#include <QuorvelKit/QVConfiguration.h>
#include <QuorvelKit/QVNavigation.h>
#include <QuorvelKit/QuorvelKit.h>
#include <QuorvelPlatform/URLError.h>

#include <gmock/gmock.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>

namespace quorvelkit {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const auto hasNoSecret =
    AllOf(Not(HasSubstr("canary")), Not(HasSubstr("kvm40972")), Not(HasSubstr("D41F06A3")));

template <class T>
std::string printed(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(SecretsTest, PrintedRequestsContainNoValues) {
  QVLoginRequest logIn;
  EXPECT_EQ(printed(static_cast<const QVBaseRequest&>(logIn)),
            "QuorvelKit.QVLoginRequest login=... password=...");
  QVBackendless::setBaseURL("https://user:canary@backend.test");
  const URLRequest sent = logIn.loginRequest().value();
  ASSERT_EQ(sent.value("secret-key"), "D41F06A3-92BE-4C57-AB08-6E1D3C5F7092");
  ASSERT_THAT(std::string(sent.httpBody()->view()), HasSubstr("kvm40972"));
  EXPECT_THAT(printed(sent), AllOf(hasNoSecret, HasSubstr("secret-key")));
  EXPECT_THAT(testing::PrintToString(sent), hasNoSecret);

  URLRequest own = sent;
  for (const char* name : {"user-token", "AccessToken", "Authorization", "Cookie"})
    own.setValue("canary", name);
  EXPECT_THAT(printed(own), AllOf(hasNoSecret, HasSubstr("AccessToken")));
  const Error error = URLError::make(URLError::timedOut, own.url());
  EXPECT_THAT(printed(error), hasNoSecret);
  for (const auto& [key, text] : error.userInfo())
    EXPECT_THAT(text, hasNoSecret) << key;
}

TEST(SecretsTest, FatalErrorMessagesContainNoSecret) {
  QuorvelKit::setAccessToken("canary");
  QVBackendless::setUserToken("canary");
  const auto request = AllOf(hasNoSecret, HasSubstr("needs a request"));
  const auto handler = AllOf(hasNoSecret, HasSubstr("needs a completion handler"));
  EXPECT_DEATH(QVNavigation::route(nullptr, [](const auto&) {}), request);
  EXPECT_DEATH(QVBackendless::login(nullptr, [](const auto&) {}), request);
  EXPECT_DEATH(QVBackendless::login(nullptr), handler);
  EXPECT_DEATH(QVConfiguration::get(nullptr), handler);
  EXPECT_DEATH(QVBaseService::loadConfiguration(nullptr), handler);
}

TEST(SecretsTest, NoPublicCallDisablesVerification) {
  std::string text;
  for (const auto& [path, header] : test::publicHeaders(QUORVELKIT_SOURCE_DIR))
    text += std::regex_replace(header, std::regex("//[^\n]*"), "");
  const std::regex identifier("[A-Za-z_][A-Za-z_0-9]*"),
      suspicious("verif|trust|certif|ssl|tls|insecure|unsafe|pinn|hostname|allowany|skip",
                 std::regex::icase);
  std::set<std::string> found;
  for (std::sregex_iterator each(text.begin(), text.end(), identifier), end; each != end; ++each) {
    if (std::regex_search(each->str(), suspicious)) found.insert(each->str());
  }
  EXPECT_THAT(found, ElementsAre("clientCertificateRequired", "serverCertificateHasBadDate",
                                 "serverCertificateHasUnknownRoot", "serverCertificateNotYetValid",
                                 "serverCertificateUntrusted"));

  // The complete list of session settings.
  const std::size_t begin = text.find("struct QUORVELKIT_EXPORT URLSessionConfiguration {");
  ASSERT_NE(begin, std::string::npos);
  const std::string body = text.substr(begin, text.find("\n};", begin) - begin);
  const std::regex member(R"(\n  (?:TimeInterval|std::\w+|bool|int|long|char) (\w+)[^(\n]*[;=])");
  std::vector<std::string> members;
  for (std::sregex_iterator each(body.begin(), body.end(), member), end; each != end; ++each)
    members.push_back((*each)[1]);
  EXPECT_THAT(members, ElementsAre("timeoutIntervalForRequest", "timeoutIntervalForResource",
                                   "maximumBodySize", "maximumDocumentSize", "caFile", "proxy"));
}

}  // namespace
}  // namespace quorvelkit

// SPDX-License-Identifier: Apache-2.0
#include <QuorvelPlatform/HTTPURLResponse.h>
#include <QuorvelPlatform/URLError.h>
#include <QuorvelPlatform/URLRequest.h>
#include <QuorvelPlatform/URLSessionConfiguration.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace quorvelkit {
namespace {

using namespace std::chrono_literals;

URLRequest someRequest() { return URLRequest(*URL::parse("http://user:secret@h.test/")); }

TEST(URLRequestTest, HasThePlatformsDefaults) {
  const URLRequest request = someRequest();
  EXPECT_EQ(request.httpMethod(), "GET");
  EXPECT_EQ(request.cachePolicy(), URLRequest::CachePolicy::useProtocolCachePolicy);
  EXPECT_EQ(request.timeoutInterval(), 60s);
  EXPECT_FALSE(request.ownTimeoutInterval());
  EXPECT_FALSE(request.httpBody());
  EXPECT_TRUE(request.headerFields().all().empty());
}

TEST(URLRequestTest, SetReplacesAndRemoves) {
  URLRequest request = someRequest();
  request.setValue("one", "x-name");
  request.setValue("two", "X-Name");
  EXPECT_EQ(request.headerFields().all(),
            (std::vector<HTTPHeaderFields::Field>{{"X-Name", "two"}}));
  EXPECT_EQ(request.value("x-NAME"), "two");
  request.setValue("", "Empty");
  EXPECT_EQ(request.value("empty"), "");
  request.setValue(std::nullopt, "X-NAME");
  EXPECT_FALSE(request.value("X-Name"));
  request.setValue(std::nullopt, "absent");
  request.setValue("1", "content-length");
  EXPECT_EQ(request.value("Content-Length"), "1");
}

TEST(URLRequestTest, AddJoinsUnderTheFirstSpelling) {
  URLRequest request = someRequest();
  request.addValue("one", "x-name");
  request.addValue("two", "X-Name");
  request.addValue("", "X-Name");
  EXPECT_EQ(request.headerFields().all(),
            (std::vector<HTTPHeaderFields::Field>{{"x-name", "one,two,"}}));
}

TEST(URLRequestTest, RefusesWhatWouldBreakTheHead) {
  URLRequest request = someRequest();
  request.setValue("good", "Name");
  const std::string_view names[] = {
      "", "a b", "a:", "a\r\nb", "\xC3\xA9", "a(b)", std::string_view("a\0", 2)};
  const std::string_view values[] = {"a\r\nb", "a\n", "\r", std::string_view("a\0b", 3)};
  for (const std::string_view name : names) {
    request.setValue("x", name);
    request.addValue("x", name);
  }
  for (const std::string_view value : values) {
    request.setValue(value, "Name");
    request.addValue(value, "Name");
    request.addValue(value, "Other");
  }
  EXPECT_EQ(request.headerFields().all(), (std::vector<HTTPHeaderFields::Field>{{"Name", "good"}}));
  request.setValue("tab\tand \xC3\xA9 pass", "!#$%&'*+-.^_`|~09azAZ");
  EXPECT_EQ(request.headerFields().all().size(), 2U);
}

TEST(URLRequestTest, MethodsOfHTTPAreUpperCased) {
  URLRequest request = someRequest();
  const std::pair<const char*, const char*> cases[] = {
      {"post", "POST"}, {"Head", "HEAD"}, {"connect", "CONNECT"}, {"delete", "DELETE"},
      {"pUt", "PUT"},   {"get", "GET"},   {"patch", "patch"},     {"Own", "Own"}};
  for (const auto& [given, kept] : cases) {
    request.setHTTPMethod(given);
    EXPECT_EQ(request.httpMethod(), kept);
  }
  for (const char* bad : {"", "A B", "A\r\nX: y"}) {
    request.setHTTPMethod(bad);
    EXPECT_EQ(request.httpMethod(), "Own");
  }
}

TEST(URLRequestTest, PrintsNoSecrets) {
  URLRequest request = someRequest();
  request.setValue("secret", "Authorization");
  request.setHTTPBody(Data("secret"));
  std::ostringstream out;
  out << request << URLError::make(URLError::timedOut, request.url())
      << URLError::make(URLError::timedOut, request.url()).userInfo().at("failingURL");
  EXPECT_EQ(out.str().find("secret"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Authorization"), std::string::npos);
}

TEST(HTTPURLResponseTest, EveryStatusHasAPhrase) {
  const std::map<int, std::string_view> own = {{100, "continue"},
                                               {101, "switching protocols"},
                                               {200, "no error"},
                                               {201, "created"},
                                               {202, "accepted"},
                                               {203, "non-authoritative information"},
                                               {204, "no content"},
                                               {205, "reset content"},
                                               {206, "partial content"},
                                               {300, "multiple choices"},
                                               {301, "moved permanently"},
                                               {302, "found"},
                                               {303, "see other"},
                                               {304, "not modified"},
                                               {305, "needs proxy"},
                                               {307, "temporarily redirected"},
                                               {400, "bad request"},
                                               {401, "unauthorized"},
                                               {402, "payment required"},
                                               {403, "forbidden"},
                                               {404, "not found"},
                                               {405, "method not allowed"},
                                               {406, "unacceptable"},
                                               {407, "proxy authentication required"},
                                               {408, "request timed out"},
                                               {409, "conflict"},
                                               {410, "no longer exists"},
                                               {411, "length required"},
                                               {412, "precondition failed"},
                                               {413, "request too large"},
                                               {414, "requested URL too long"},
                                               {415, "unsupported media type"},
                                               {416, "requested range not satisfiable"},
                                               {417, "expectation failed"},
                                               {500, "internal server error"},
                                               {501, "unimplemented"},
                                               {502, "bad gateway"},
                                               {503, "service unavailable"},
                                               {504, "gateway timed out"},
                                               {505, "unsupported version"}};
  const std::string_view classes[] = {"informational", "success", "redirected", "client error"};
  for (int status = -200; status < 1200; ++status) {
    const auto found = own.find(status);
    const std::string_view expected = found != own.end()              ? found->second
                                      : status >= 100 && status < 500 ? classes[status / 100 - 1]
                                                                      : "server error";
    EXPECT_EQ(HTTPURLResponse::localizedString(status), expected) << status;
  }
}

TEST(HTTPURLResponseTest, ReadsTypeEncodingAndLength) {
  const struct {
    const char *contentType, *length;
    std::optional<std::string> mimeType, encoding;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"Text/HTML; Charset=\"UTF-8\"", "12", "text/html", "UTF-8", 12},
      {"text/plain;a=b; charset=latin1 ;c", " 0 ", "text/plain", "latin1", 0},
      {"  ; charset=x", "-1", {}, "x", {}},
      {"", "12a", {}, {}, {}},
      {"a/b; charsets=x", "99999999999999999999", "a/b", {}, {}},
  };
  for (const auto& [contentType, length, mimeType, encoding, expected] : cases) {
    SCOPED_TRACE(contentType);
    HTTPHeaderFields fields;
    fields.set("content-type", contentType);
    fields.set("CONTENT-LENGTH", length);
    const HTTPURLResponse response(*URL::parse("http://h.test/"), 200, fields);
    EXPECT_EQ(response.mimeType(), mimeType);
    EXPECT_EQ(response.textEncodingName(), encoding);
    EXPECT_EQ(response.expectedContentLength(), expected);
  }
}

TEST(URLErrorTest, EveryCodeHasADescriptionOfItsOwn) {
  std::map<std::string, std::int64_t> seen;
  for (const std::int64_t code :
       {URLError::cancelled, URLError::badURL, URLError::timedOut, URLError::unsupportedURL,
        URLError::cannotFindHost, URLError::cannotConnectToHost, URLError::networkConnectionLost,
        URLError::notConnectedToInternet, URLError::unknown, URLError::cannotParseResponse,
        URLError::secureConnectionFailed, URLError::serverCertificateUntrusted}) {
    const Error error = URLError::make(code, *URL::parse("http://h.test/"));
    EXPECT_EQ(error.domain(), "QuorvelKit.URLError");
    EXPECT_TRUE(seen.emplace(error.localizedDescription(), code).second) << code;
  }
  EXPECT_EQ(URLError::make(-999, *URL::parse("a")).localizedDescription(), "cancelled");
}

TEST(ErrorTest, ComparesAndDescribesItself) {
  const Error plain("Domain", 7), described = Error::described("Domain", 7, "text");
  EXPECT_EQ(plain, Error("Domain", 7));
  EXPECT_NE(plain, described);
  EXPECT_NE(plain, Error("Domain", 8));
  EXPECT_EQ(described.localizedDescription(), "text");
  EXPECT_NE(plain.localizedDescription().find("Domain"), std::string::npos);
  EXPECT_EQ(described.userInfo().size(), 1U);
}

TEST(URLSessionConfigurationTest, TheDefaultCanBeSet) {
  EXPECT_EQ(URLSessionConfiguration::defaultConfiguration().timeoutIntervalForRequest, 60s);
  EXPECT_EQ(URLSessionConfiguration::defaultConfiguration().timeoutIntervalForResource,
            std::chrono::days(7));
  EXPECT_EQ(URLSessionConfiguration::defaultConfiguration().maximumBodySize, 256U << 20U);
  URLSessionConfiguration own;
  own.caFile = "own.pem";
  URLSessionConfiguration::setDefault(own);
  EXPECT_EQ(URLSessionConfiguration::defaultConfiguration().caFile, "own.pem");
}

}  // namespace
}  // namespace quorvelkit

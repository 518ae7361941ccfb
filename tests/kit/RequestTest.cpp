// SPDX-License-Identifier: Apache-2.0
#include "FakeServer.h"

#include <QuorvelKit/QuorvelKitAll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace quorvelkit {
namespace {

using test::configure;
using test::roots;

// A request with a fixed URL.
struct RequestWithURL : QVBaseRequest {
  bool includesToken = false;
  std::optional<URL> url() override { return URL::parse("http://server.test/a"); }
  bool includeAccessToken() const override { return includesToken; }
};

void configureBoth() { configure(roots("http://nav.test", "http://find.test")); }

std::string text(const std::optional<URL>& url) { return url ? url->absoluteString() : "absent"; }

TEST(QVBaseRequestTest, MakesGetDeleteAndPostIfThereIsAURL) {
  QVBaseRequest none;
  EXPECT_FALSE(none.request() || none.postRequest() || none.deleteRequest());
  RequestWithURL request;
  EXPECT_EQ(request.request()->httpMethod(), "GET");
  EXPECT_EQ(request.request()->timeoutInterval(), std::chrono::seconds(60));
  EXPECT_EQ(request.request()->ownTimeoutInterval(), std::nullopt);
  EXPECT_EQ(request.request()->value("AccessToken"), std::nullopt);
  EXPECT_EQ(request.deleteRequest()->httpMethod(), "DELETE");

  EXPECT_EQ(QuorvelKit::accessToken(), std::nullopt);
  request.includesToken = true;
  EXPECT_EQ(request.postRequest()->value("AccessToken"), "");
  QuorvelKit::setAccessToken("secret");
  EXPECT_EQ(request.request()->value("AccessToken"), "secret");
  EXPECT_EQ(request.deleteRequest()->value("accesstoken"), "secret");
  QuorvelKit::setAccessToken(std::nullopt);
  EXPECT_EQ(request.request()->value("AccessToken"), "");
  request.includesToken = false;

  const auto bare = request.postRequest();
  EXPECT_EQ(bare->httpMethod(), "POST");
  EXPECT_FALSE(bare->httpBody());
  EXPECT_TRUE(bare->headerFields().all().empty());

  const std::vector<std::pair<ValueMap, std::optional<std::string>>> rows = {
      {{}, "{}"},
      {{{"a", 1}}, R"({"a":1})"},
      {{{"z", "é\n"}, {"a", JSON::makeArray({true, nullptr, 1.5})}},
       "{\"z\":\"é\\n\",\"a\":[true,null,1.5]}"},
      {{{"a", std::numeric_limits<double>::infinity()}}, std::nullopt},
      {{{"a", Value::unsupported(0)}}, std::nullopt},
      {{{"a", "\xff"}}, std::nullopt},
  };
  for (const auto& [parameters, body] : rows) {
    request.setParameters(parameters);
    const auto post = request.postRequest();
    EXPECT_EQ(post->httpBody().has_value(), body.has_value());
    EXPECT_EQ(post->headerFields().all().size(), body ? 2U : 0U);
    if (!body) continue;
    EXPECT_EQ(post->httpBody()->view(), *body);
    EXPECT_EQ(post->value("Content-Type"), "application/json");
    EXPECT_EQ(post->value("Content-Length"), std::to_string(body->size()));
  }
}

TEST(QVBaseRequestTest, RequestStringDoesNotEncodeParameters) {
  QVBaseRequest request;
  EXPECT_EQ(request.requestString(), "");
  request.setParameters(ValueMap());
  EXPECT_EQ(request.requestString(), "");
  request.setParameters(ValueMap{{"q", "x y&=#é"}});
  EXPECT_EQ(request.requestString(), "?q=x y&=#é");
  request.setParameters(ValueMap{{"z", 34.0},
                                 {"b", -7},
                                 {"a", true},
                                 {"u", UINT64_MAX},
                                 {"e", 0.00001},
                                 {"n", nullptr},
                                 {"l", JSON::makeArray({1, "x"})}});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(request.requestString(),
              "?z=34.0&b=-7&a=true&u=18446744073709551615&e=1e-05&n=null&l=[1,\"x\"]");
  }
  request.setParamAdded(false);
  for (const char* expected : {"?", "&", "&"})
    EXPECT_EQ(request.joiner(), expected);
}

TEST(QVRouteRequestTest, URLHasSixToEightParameters) {
  configureBoth();
  const auto time = std::chrono::system_clock::time_point(std::chrono::seconds(1488377100));
  QVRouteRequest request({34, -118.25}, {-0.5, 1e-7}, time, QVRouteRequestType::ArrivalTime, 12,
                         90);
  const std::string six =
      "http://nav.test/v4/route?startLat=34.0&startLon=-118.25&endLat=-0.5&endLon=1e-07"
      "&time=2017-03-01T14:05:00Z&requestType=ArrivalTime";
  request.setParameters(ValueMap{{"stale", 1}});
  EXPECT_EQ(text(request.url()), six);
  request.setSpeed(12);
  EXPECT_EQ(text(request.url()), six + "&speed=12.0");
  request.setCourse(90.5);
  EXPECT_EQ(text(request.url()), six + "&speed=12.0&course=90.5");
  request.setSpeed(std::nullopt);
  EXPECT_EQ(text(request.url()), six + "&course=90.5");
  request.setStart({1, 2});
  request.setEnd({3, 4});
  EXPECT_NE(text(request.url()).find("startLat=1.0&startLon=2.0&endLat=3.0&endLon=4.0&time"),
            std::string::npos);

  const auto before = std::chrono::system_clock::now();
  const QVRouteRequest now({}, {});
  EXPECT_GE(now.time(), before);
  EXPECT_LE(now.time(), std::chrono::system_clock::now());
  EXPECT_EQ(now.requestType(), QVRouteRequestType::DepartureTime);
}

TEST(QVAddressCandidatesRequestTest, URLEncodesTextAndKeyOnly) {
  configureBoth();
  const std::string root = "http://find.test/api/v1/findAddressCandidates?singleLine=";
  const std::string at = "&location=-118.2437,34.0522";
  const QVSearchExtent extent{{33.9, -118.5}, {34.2, -118.1}};
  const std::string box = "&searchExtent=-118.5,33.9,-118.1,34.2";
  const Coordinate here{34.0522, -118.2437};
  const std::pair<std::string, std::string> cases[] = {
      {"1600 Main St", "1600%20Main%20St"},
      {"", ""},
      {"a&b=c?#%20\"[]", "a&b=c?%23%2520%22%5B%5D"},
      {"Plaça d'Espanya\n☃", "Pla%C3%A7a%20d'Espanya%0A%E2%98%83"},
      {std::string("a\0b", 3), "a%00b"}};
  for (const auto& [line, encoded] : cases) {
    QVAddressCandidatesRequest request("", {});
    request.setSingleLine(line);
    request.setLocation(here);
    EXPECT_EQ(text(request.url()), root + encoded + at);
    request.setMagicKey(line);
    EXPECT_EQ(text(request.url()), root + encoded + at + "&magicKey=" + encoded);
    request.setSearchExtent(extent);
    EXPECT_EQ(text(request.url()), root + encoded + at + box + "&magicKey=" + encoded);
    request.setMagicKey(std::nullopt);
    EXPECT_EQ(text(request.url()), root + encoded + at + box);
  }
  QVAddressCandidatesRequest request(encodeQueryValue("a&b +"), here, extent);
  request.setMagicKey(encodeQueryValue("="));
  EXPECT_EQ(text(request.url()), root + "a%26b%20%2B" + at + box + "&magicKey=%3D");
  const std::string cause = "unexpectedly found nil.*QVAddressCandidatesRequest::";
  EXPECT_DEATH(QVAddressCandidatesRequest("\xff", here).url(), cause + "singleLine is not UTF-8");
  EXPECT_DEATH(QVAddressCandidatesRequest("a", here, {}, "\xff").url(),
               cause + "magicKey is not UTF-8");
}

TEST(QVSuggestRequestTest, URLContainsTheTextUnchanged) {
  configureBoth();
  const QVSearchExtent extent{{1, 2}, {3, 4}};
  for (const char* line : {"fells", "a&b=c", "a#b", "fells%20po", "a?b/c", ""}) {
    QVSuggestRequest request("", {});
    request.setText(line);
    request.setLocation({34, -118});
    const std::string expected =
        std::string("http://find.test/api/v1/suggest?text=") + line + "&location=-118.0,34.0";
    EXPECT_EQ(text(request.url()), expected);
    request.setSearchExtent(extent);
    EXPECT_EQ(text(request.url()), expected + "&searchExtent=2.0,1.0,4.0,3.0");
  }
  for (const char* line : {"fells point", "Plaça", "a\"b", "a[b]", "100%", "a\nb", "\xff", "<a>"})
    EXPECT_EQ(text(QVSuggestRequest(line, {}).url()), "absent") << line;
  QVReverseGeocodeRequest reverse({3, 4});
  reverse.setLocation({1, 2});
  EXPECT_EQ(text(reverse.url()), "http://find.test/api/v1/reverseGeocode?location=2.0,1.0");
}

TEST(RootURLTest, URLIsAbsentWithoutAValidRootURL) {
  QVRouteRequest route({}, {});
  QVAddressCandidatesRequest candidates("a", {});
  QVSuggestRequest suggest("a", {});
  QVReverseGeocodeRequest reverse{Coordinate()};
  const auto countURLs = [&] {
    return (route.url() ? 1 : 0) + (candidates.url() ? 1 : 0) + (suggest.url() ? 1 : 0) +
           (reverse.url() ? 1 : 0);
  };
  route.setParameters(ValueMap{{"kept", 1}});
  EXPECT_EQ(countURLs(), 0);
  // The body, the number of URLs, and whether the parameters of the route request are kept.
  const std::tuple<std::string, int, bool> configurations[] = {
      {"{}", 0, true},
      {R"({"quorvel-find-root-url":"http://f"})", 3, true},
      {R"({"quorvel-navigation-root-url":"http://n/"})", 1, false},
      {roots("http://a b", "http://["), 0, false}};
  for (const auto& [body, count, isKept] : configurations) {
    configure(body);
    EXPECT_EQ(countURLs(), count) << body;
    EXPECT_EQ(route.parameters()->contains("kept"), isKept) << body;
  }
  configure(roots("http://n/", ""));
  EXPECT_TRUE(text(route.url()).starts_with("http://n//v4/route?"));
}

TEST(QVBackendlessTest, IsUsableBaseURLNeedsSchemeAndHost) {
  EXPECT_TRUE(QVBackendless::isUsableBaseURL()) << "the built-in base URL is not usable";
  // The text that is set, and the text that is stored.
  const std::pair<const char*, const char*> usable[] = {
      {"http://a", "http://a"},
      {"HTTPS://user:word@a.test:8443/b", "HTTPS://user:word@a.test:8443/b"},
      {"http://[::1]:8080", "http://[::1]:8080"},
      {"http://a/", "http://a"},
      {"http://a/b//", "http://a/b"}};
  for (const auto& [given, stored] : usable) {
    QVBackendless::setBaseURL(given);
    EXPECT_EQ(QVBackendless::baseURL(), stored);
    EXPECT_TRUE(QVBackendless::isUsableBaseURL(given) && QVBackendless::isUsableBaseURL()) << given;
    EXPECT_EQ(text(QVLoginRequest().url()), stored + std::string("/v1/users/login"));
  }
  for (const char* url :
       {"", "/", "a", "//a", "127.0.0.1:8080", "localhost:8080", "http://", "http:///",
        "http://:80", "http:a", "ftp://a", "http://bad host", " http://a", "http://[::1",
        "http://a:99999", "http://a?b", "http://a#b"}) {
    QVBackendless::setBaseURL(url);
    EXPECT_FALSE(QVBackendless::isUsableBaseURL(url) || QVBackendless::isUsableBaseURL()) << url;
  }
}

}  // namespace
}  // namespace quorvelkit

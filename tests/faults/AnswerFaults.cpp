// SPDX-License-Identifier: Apache-2.0
#include "tests/faults/FaultTable.h"
#include "tests/faults/Scripts.h"

namespace quorvelkit::test {

void FaultTable::addHeads() {
  std::string manyLines = ok, manyBytes = ok;
  for (int i = 0; i < 1001; ++i)
    manyLines += "a:\r\n";
  for (int i = 0; i < 90; ++i)
    manyBytes += "X-" + std::to_string(i) + ": " + std::string(4000, 'x') + "\r\n";
  const auto unparsable = fails(E::cannotParseResponse);
  add("head",
      {
          {"no HTTP", once("hello world\r\n"), unparsable},
          {"no status", once("HTTP/1.1 x\r\n\r\n"), unparsable},
          {"status of two digits", once("HTTP/1.1 42 What\r\n\r\n"), unparsable},
          {"NUL in a line", once(ok + std::string("A: \0\r\n\r\n", 8)), unparsable},
          {"line without a colon", once(withLength(ok + "what\r\n", "{}")), unparsable},
          {"line of 200 kB", once(ok + "A: " + std::string(200'000, 'x') + "\r\n\r\n"), unparsable},
          {"360 kB", once(manyBytes + "\r\n"), unparsable},
          {"1001 lines", once(manyLines + "\r\n"), unparsable},
          {"endless", endless(ok, "A: b\r\n"), unparsable},
          {"endless line", endless(ok + "A: ", std::string(1000, 'x')), unparsable},
          {"endless interim answers", endless("", "HTTP/1.1 103 Hints\r\n\r\n"), unparsable},
          {"interim answers in front",
           once("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Hints\r\nA: b\r\n\r\n" + good),
           answers(200)},
          {"HTTP/1.0", once("HTTP/1.0 200 OK\r\n\r\n{}"), answers(200)},
          {"bare line feeds", once("HTTP/1.1 200 OK\nContent-Length: 2\n\n{}"), answers(200)},
          {"another protocol, not asked for", once(head(101, "Upgrade: x\r\n\r\n")),
           fails(E::networkConnectionLost)},
      });
}

void FaultTable::addBodies() {
  const std::string longest(bodyLimit, 'x'), tooLong = longest + 'x';
  const auto unparsable = fails(E::cannotParseResponse);
  const auto tooLarge = fails(E::dataLengthExceedsMaximum);
  // A body of two bytes behind a length, or behind lengths.
  const auto length = [&](const char* name, const std::string& value, Expected expected) {
    return Fault{name, once(head(200, "Content-Length: " + value + "\r\n\r\n{}")),
                 std::move(expected)};
  };
  const std::string another = "\r\nContent-Length: ";
  add("length", {
                    {"until close", once(ok + "\r\n{}"), answers(200)},
                    {"as long as may be", once(withLength(ok, longest)), answers(200, longest)},
                    {"longer than its length", once(good + "more"), answers(200)},
                    length("twice the same", "2" + another + "2", answers(200)),
                    length("two lengths, the longer last", "1" + another + "2", unparsable),
                    length("two lengths, the shorter last", "2" + another + "1", unparsable),
                    length("two lengths in a line", "2, 1", unparsable),
                    length("below zero", "-1", unparsable),
                    length("with a sign", "+2", unparsable),
                    length("no number", "two", unparsable),
                    length("a number and more", "2x", unparsable),
                    length("hexadecimal", "0x2", unparsable),
                    length("beyond 64 bits", "99999999999999999999", tooLarge),
                    {"announced too long",
                     breaking(head(200, "Content-Length: 100001\r\n\r\nx"), End::stall), tooLarge},
                    {"too long until close", once(ok + "\r\n" + tooLong), tooLarge},
                    {"length beside chunks",
                     once(head(200, "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n") +
                          chunked("{}", 2)),
                     answers(200)},
                });
  const auto chunk = [](const std::string& bytes) { return once(okChunked + "\r\n" + bytes); };
  add("chunks",
      {
          {"many, extensions, a trailer", chunk(chunked("many pieces", 3)),
           answers(200, "many pieces")},
          {"no size", chunk("xyz\r\n"), unparsable},
          {"size below zero", chunk("-2\r\n{}\r\n0\r\n\r\n"), unparsable},
          {"size beyond 64 bits", chunk("fffffffffffffffff\r\n{}\r\n"), unparsable},
          {"longer than its size", chunk("1\r\n{}\r\n0\r\n\r\n"), unparsable},
          {"endless extension",
           endless(okChunked + "\r\n2;", "x"),
           fails(E::timedOut),
           {.patience = impatient}},
          {"endless trailer", endless(okChunked + "\r\n2\r\n{}\r\n0\r\n", "A: b\r\n"), unparsable},
          {"too long", chunk(chunked(tooLong, 9999)), tooLarge},
          {"endless", endless(okChunked + "\r\n", "3\r\nbod\r\n"), tooLarge},
      });
}

// Documents that take many times the memory of their bodies, by themselves or as models.
void FaultTable::addDocuments() {
  const auto keys = [](const std::string& member) {
    std::string members;
    for (int i = 0; i < 9'000; ++i)
      members += member + std::to_string(i) + "\":0,";
    return members;
  };
  const std::string deep(400, '['), ends(400, ']');
  const auto lists = [](const std::string& element, std::size_t size) {
    std::string body;
    while (body.size() < size)
      body += (body.empty() ? "" : ",") + element;
    return '[' + body + ']';
  };
  const std::pair<const char*, std::string> documents[] = {
      {"scalars", "{\"points\":" + lists("0", 90'000) + '}'},
      {"empty maps", lists("{}", 95'000)},
      {"empty lists", lists("[]", 95'000)},
      {"maps of one-letter keys", lists(R"({"a":0})", 95'000)},
      {"different keys", '{' + keys("\"") + "\"\":0}"},
      {"deep lists", lists(deep + ends, 95'000)},
  };
  std::vector<Fault> rows = {{"as much as may be", once(withLength(ok, lists("0", 20'000))),
                              answers(200, lists("0", 20'000))}};
  const auto tooLarge = fails(E::dataLengthExceedsMaximum);
  for (const auto& [name, body] : documents) {
    rows.push_back({name, once(withLength(ok, body)), tooLarge});
    rows.push_back(
        {std::string(name) + " as gzip", once(withLength(okGzip, storedGzip(body))), tooLarge});
  }
  add("document", std::move(rows));
}

void FaultTable::addCodings() {
  const auto undecodable = fails(E::cannotDecodeContentData);
  const auto encoded = [](const char* coding, const std::string& body) {
    return once(withLength(head(200, "Content-Encoding: " + std::string(coding) + "\r\n"), body));
  };
  const auto inChunks = [](const std::string& gzip, std::size_t size) {
    return once(okGzip + "Transfer-Encoding: chunked\r\n\r\n" + chunked(gzip, size));
  };
  const Expected hello = answers(200, "hello hello hello");
  const std::string cut = helloGzip.substr(0, helloGzip.size() - 9);
  std::string corrupt = helloGzip, checksum = helloGzip, length = helloGzip;
  corrupt[20] = 'x';
  checksum[checksum.size() - 8] ^= 1;
  length[length.size() - 4] ^= 1;
  const std::string bomb = gzipBomb(50'000'000);
  add("coding", {
                    {"gzip", encoded("gzip", helloGzip), hello},
                    {"x-gzip until close",
                     once(head(200, "Content-Encoding: x-gzip\r\n\r\n") + helloGzip), hello},
                    {"gzip in small chunks", inChunks(helloGzip, 3), hello},
                    {"gzip in larger chunks", inChunks(helloGzip, 10), hello},
                    {"gzip of nothing", encoded("gzip", ""), answers(200, "")},
                    {"gzip cut, of that length", encoded("gzip", cut), undecodable},
                    {"gzip cut, until close", once(okGzip + "\r\n" + cut), undecodable},
                    {"gzip cut, in whole chunks", inChunks(cut, 5), undecodable},
                    {"gzip cut in its head", encoded("gzip", helloGzip.substr(0, 7)), undecodable},
                    {"gzip corrupt", encoded("gzip", corrupt), undecodable},
                    {"gzip of another checksum", encoded("gzip", checksum), undecodable},
                    {"gzip of another length", encoded("gzip", length), undecodable},
                    {"gzip and more", encoded("gzip", helloGzip + "more"), undecodable},
                    {"text called gzip", encoded("gzip", "hello hello hello hello"), undecodable},
                    {"gzip in gzip", encoded("gzip, gzip", helloGzip), undecodable},
                    {"deflate, not asked for", encoded("deflate", helloDeflate), undecodable},
                    {"deflate cut", encoded("deflate", helloDeflate.substr(0, 9)), undecodable},
                    {"brotli, not asked for", encoded("br", helloBrotli), undecodable},
                    {"brotli cut", encoded("br", helloBrotli.substr(0, 6)), undecodable},
                    {"brotli cut before its first letter", encoded("br", helloBrotli.substr(0, 2)),
                     undecodable},
                    {"unknown", encoded("rot13", "uryyb"), undecodable},
                    {"gzip cut, as transfer coding",
                     once(head(200, "Transfer-Encoding: gzip, chunked\r\n\r\n") + chunked(cut, 5)),
                     undecodable},
                    {"bomb", encoded("gzip", bomb), fails(E::dataLengthExceedsMaximum)},
                    {"bomb in chunks", inChunks(bomb, 9999), fails(E::dataLengthExceedsMaximum)},
                });
}

void FaultTable::addStatuses() {
  const std::string html = "<html><h1>502 Bad Gateway</h1></html>",
                    json = R"({"code":3048,"message":"Invalid token"})",
                    latin1 =
                        "Stra\xdf"
                        "e gesperrt";
  // An answer that is delivered as it is.
  const auto row = [](const char* name, int status, const std::string& body,
                      const char* lines = "") {
    return Fault{name, once(withLength(head(status, lines), body)), answers(status, body)};
  };
  add("status",
      {
          row("200, no JSON", 200, html),
          row("200, no body", 200, ""),
          {"204", once(head(204) + "\r\n"), answers(204, "")},
          {"204 with a body", once(withLength(head(204), "{}")), answers(204, "")},
          {"304", once(head(304, "Content-Length: 5\r\n\r\n")), answers(304, "")},
          row("300", 300, "choose", "Location: /b\r\n"),
          row("401", 401, json, "WWW-Authenticate: Basic realm=x\r\n"),
          row("401 for certificates", 401, "", "WWW-Authenticate: Negotiate\r\n"),
          row("403, text", 403, "keep out"),
          row("407, no proxy", 407, "who", "Proxy-Authenticate: Basic realm=x\r\n"),
          row("429", 429, "slow down", "Retry-After: 3600\r\n"),
          row("500, text", 500, "out of order"),
          row("500, JSON", 500, json),
          {"500, Latin-1",
           once(withLength(head(500, "Content-Type: text/plain; charset=latin1\r\n"), latin1)),
           answers(500, latin1, "internal server error")},
          row("502, HTML", 502, html),
          row("503, no body", 503, "", "Retry-After: 0\r\n"),
          row("999", 999, "what"),
      });
}

void FaultTable::addRedirects() {
  const auto to = [](int status, const std::string& location, const std::string& lines = "") {
    return TestServer::answering([=](const auto&, auto& connection) {
      connection.answer(status, "stay", "Location: " + location + "\r\n" + lines);
    });
  };
  const std::string port = ':' + std::to_string(elsewhere_.port()) + '/',
                    cookies =
                        "Set-Cookie: own=canary-cookie\r\n"
                        "Set-Cookie: a=canary-cookie; Domain=other.test\r\n"
                        "Set-Cookie: b=canary-cookie; Domain=test\r\n"
                        "Set-Cookie: c=canary-cookie; Domain=127.0.0.1\r\n"
                        "Set-Cookie: d=canary-cookie; Domain=.\r\n";
  const Expected stays = answers(302, "stay"), leads = answers(200, R"({"from":"elsewhere"})");
  const auto loop = fails(E::httpTooManyRedirects);
  const Way fromOne = {.root = "http://one.test:PORT"}, secure = {.certificate = "good"};
  const auto keeps = [](int status) { return Way{.ofPost = answers(status, "stay")}; };
  add("redirect",
      {
          {"loop", to(302, "/again"), loop},
          {"loop that keeps the method", to(307, "/again"), loop},
          {"to itself", to(302, "?"), loop},
          {"to nowhere", once(withLength(head(302), "stay")), stays},
          {"to no URL", to(302, "http://[what]/"), stays},
          {"to another port", to(302, elsewhere_.url()), leads},
          {"to another port, with the body", to(307, elsewhere_.url()), leads, keeps(307)},
          {"to another host", to(302, "http://other.test" + port), leads},
          {"to another host, with the body", to(308, "//other.test" + port), leads, keeps(308)},
          {"to a user of another host", to(302, "http://user:word@other.test" + port), leads},
          {"down to HTTP", to(302, elsewhere_.url()), stays, secure},
          {"down to HTTP of the same host", to(302, "http://127.0.0.1:1/"), stays, secure},
          {"to a file", to(302, "file:///etc/hosts"), stays},
          {"to FTP", to(302, "ftp://127.0.0.1/"), stays},
          {"to a refusing port", to(302, "http://127.0.0.1:" + std::to_string(unusedPort()) + "/"),
           fails(E::cannotConnectToHost)},
          {"to another host, with its cookies", to(302, "http://other.test" + port, cookies), leads,
           fromOne},
          {"to an address, with its cookies", to(302, elsewhere_.url(), cookies), leads, fromOne},
      });
  // The server has nothing but scorn for what was smuggled in.
  const auto setting = [](const char* what, std::string name, std::string value) {
    const auto strict = [](const ReceivedRequest& received, Connection& by) {
      const bool isClean = received.head.find("Smuggled") == std::string::npos &&
                           received.head.find('\0') == std::string::npos;
      isClean ? by.answer(200, "{}") : by.answer(500, "smuggled");
    };
    Fault fault{what, TestServer::answering(strict), answers(200)};
    fault.way.change = [=](URLRequest& request) {
      request.setValue(value, name);
      request.addValue(value, name);
    };
    return fault;
  };
  add("own header", {
                        setting("CR LF in a value", "X-Own", "a\r\nSmuggled: 1"),
                        setting("CR in a value", "X-Own", "a\rSmuggled: 1"),
                        setting("LF and a blank in a value", "X-Own", "a\n Smuggled: 1"),
                        setting("NUL in a value", "X-Own", std::string("a\0Smuggled", 10)),
                        setting("CR LF in a name", "X-Own: a\r\nSmuggled", "1"),
                        setting("colon in a name", "Smuggled: X", "1"),
                        setting("lengths and hosts", "Content-Length", "99999"),
                        setting("chunks that do not come", "Transfer-Encoding", "chunked"),
                    });
}

}  // namespace quorvelkit::test

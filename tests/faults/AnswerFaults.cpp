// SPDX-License-Identifier: Apache-2.0
#include "tests/faults/FaultTable.h"
#include "tests/faults/Scripts.h"

namespace quorvelkit::test {

void FaultTable::addHeaderBlocks() {
  std::string manyLines = ok, manyBytes = ok;
  for (int i = 0; i < 1001; ++i)
    manyLines += "a:\r\n";
  for (int i = 0; i < 90; ++i)
    manyBytes += "X-" + std::to_string(i) + ": " + std::string(4000, 'x') + "\r\n";
  const auto unparsable = fails(E::cannotParseResponse);
  add("header block",
      {
          {"not HTTP", sendAndClose("hello world\r\n"), unparsable},
          {"no status", sendAndClose("HTTP/1.1 x\r\n\r\n"), unparsable},
          {"status of two digits", sendAndClose("HTTP/1.1 42 What\r\n\r\n"), unparsable},
          {"status of four digits", sendAndClose("HTTP/1.1 2000 What\r\n\r\n"), unparsable},
          {"NUL in a line", sendAndClose(ok + std::string("A: \0\r\n\r\n", 8)), unparsable},
          {"line without a colon", sendAndClose(withLength(ok + "what\r\n", "{}")), unparsable},
          {"line of 200 kB", sendAndClose(ok + "A: " + std::string(200'000, 'x') + "\r\n\r\n"),
           unparsable},
          {"360 kB", sendAndClose(manyBytes + "\r\n"), unparsable},
          {"1001 lines", sendAndClose(manyLines + "\r\n"), unparsable},
          {"endless", endless(ok, "A: b\r\n"), unparsable},
          {"endless line", endless(ok + "A: ", std::string(1000, 'x')), unparsable},
          {"endless interim answers", endless("", "HTTP/1.1 103 Hints\r\n\r\n"), unparsable},
          {"interim answers first",
           sendAndClose("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Hints\r\nA: b\r\n\r\n" +
                        goodAnswer),
           answers(200)},
          {"HTTP/1.0", sendAndClose("HTTP/1.0 200 OK\r\n\r\n{}"), answers(200)},
          {"bare line feeds", sendAndClose("HTTP/1.1 200 OK\nContent-Length: 2\n\n{}"),
           answers(200)},
          {"101 without an Upgrade request", sendAndClose(header(101, "Upgrade: x\r\n\r\n")),
           fails(E::networkConnectionLost)},
      });
}

void FaultTable::addBodies() {
  const std::string longest(bodyLimit, 'x'), tooLong = longest + 'x';
  const auto unparsable = fails(E::cannotParseResponse);
  const auto tooLarge = fails(E::dataLengthExceedsMaximum);
  // An answer with a body of two bytes and this Content-Length value.
  const auto length = [&](const char* name, const std::string& value, Expected expected) {
    return Fault{name, sendAndClose(header(200, "Content-Length: " + value + "\r\n\r\n{}")),
                 std::move(expected)};
  };
  const std::string another = "\r\nContent-Length: ";
  add("length",
      {
          {"until close", sendAndClose(ok + "\r\n{}"), answers(200)},
          {"largest allowed body", sendAndClose(withLength(ok, longest)), answers(200, longest)},
          {"longer than its length", sendAndClose(goodAnswer + "more"), answers(200)},
          length("same length twice", "2" + another + "2", answers(200)),
          length("two lengths, the longer last", "1" + another + "2", unparsable),
          length("two lengths, the shorter last", "2" + another + "1", unparsable),
          length("two lengths in one line", "2, 1", unparsable),
          length("negative length", "-1", unparsable),
          length("length with a sign", "+2", unparsable),
          length("not a number", "two", unparsable),
          length("number and letter", "2x", unparsable),
          length("hexadecimal length", "0x2", unparsable),
          length("length above 64 bits", "99999999999999999999", tooLarge),
          {"announced above the limit",
           sendThen(header(200, "Content-Length: 100001\r\n\r\nx"), Ending::stall), tooLarge},
          {"above the limit, until close", sendAndClose(ok + "\r\n" + tooLong), tooLarge},
          {"length and chunks",
           sendAndClose(header(200, "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n") +
                        chunked("{}", 2)),
           answers(200)},
      });
  const auto chunk = [](const std::string& bytes) {
    return sendAndClose(okChunked + "\r\n" + bytes);
  };
  add("chunks",
      {
          {"several chunks, extensions, trailer", chunk(chunked("many pieces", 3)),
           answers(200, "many pieces")},
          {"invalid chunk size", chunk("xyz\r\n"), unparsable},
          {"negative chunk size", chunk("-2\r\n{}\r\n0\r\n\r\n"), unparsable},
          {"chunk size above 64 bits", chunk("fffffffffffffffff\r\n{}\r\n"), unparsable},
          {"chunk longer than its size", chunk("1\r\n{}\r\n0\r\n\r\n"), unparsable},
          {"endless extension",
           endless(okChunked + "\r\n2;", "x"),
           fails(E::timedOut),
           {.timeout = shortTimeout}},
          {"endless trailer", endless(okChunked + "\r\n2\r\n{}\r\n0\r\n", "A: b\r\n"), unparsable},
          {"above the limit", chunk(chunked(tooLong, 9999)), tooLarge},
          {"endless", endless(okChunked + "\r\n", "3\r\nbod\r\n"), tooLarge},
      });
}

// Documents that need much more memory than their bodies, as JSON or as models.
void FaultTable::addDocuments() {
  std::string members;
  for (int i = 0; i < 9'000; ++i)
    members += "\"" + std::to_string(i) + "\":0,";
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
      {"different keys", '{' + members + "\"\":0}"},
      {"deep lists", lists(deep + ends, 95'000)},
  };
  std::vector<Fault> rows = {{"largest allowed document",
                              sendAndClose(withLength(ok, lists("0", 20'000))),
                              answers(200, lists("0", 20'000))}};
  const auto tooLarge = fails(E::dataLengthExceedsMaximum);
  for (const auto& [name, body] : documents) {
    rows.push_back({name, sendAndClose(withLength(ok, body)), tooLarge});
    rows.push_back(
        {std::string(name) + " as gzip", sendAndClose(withLength(okGzip, gzip(body))), tooLarge});
  }
  add("document", std::move(rows));
}

void FaultTable::addCodings() {
  const auto undecodable = fails(E::cannotDecodeContentData);
  const auto encoded = [](const char* coding, const std::string& body) {
    return sendAndClose(
        withLength(header(200, "Content-Encoding: " + std::string(coding) + "\r\n"), body));
  };
  const auto inChunks = [](const std::string& gzip, std::size_t size) {
    return sendAndClose(okGzip + "Transfer-Encoding: chunked\r\n\r\n" + chunked(gzip, size));
  };
  const Expected hello = answers(200, "hello hello hello");
  const std::string truncated = helloGzip.substr(0, helloGzip.size() - 9);
  std::string corrupt = helloGzip, checksum = helloGzip, length = helloGzip;
  corrupt[20] = 'x';
  checksum[checksum.size() - 8] ^= 1;
  length[length.size() - 4] ^= 1;
  const std::string bomb = gzip(std::string(50'000'000, 'x'));
  add("coding",
      {
          {"gzip", encoded("gzip", helloGzip), hello},
          {"x-gzip until close",
           sendAndClose(header(200, "Content-Encoding: x-gzip\r\n\r\n") + helloGzip), hello},
          {"gzip in small chunks", inChunks(helloGzip, 3), hello},
          {"gzip in larger chunks", inChunks(helloGzip, 10), hello},
          {"empty body labelled as gzip", encoded("gzip", ""), answers(200, "")},
          {"truncated gzip with its length", encoded("gzip", truncated), undecodable},
          {"truncated gzip until close", sendAndClose(okGzip + "\r\n" + truncated), undecodable},
          {"truncated gzip in complete chunks", inChunks(truncated, 5), undecodable},
          {"gzip truncated in its header", encoded("gzip", helloGzip.substr(0, 7)), undecodable},
          {"corrupt gzip", encoded("gzip", corrupt), undecodable},
          {"gzip with a wrong checksum", encoded("gzip", checksum), undecodable},
          {"gzip with a wrong length", encoded("gzip", length), undecodable},
          {"gzip followed by other bytes", encoded("gzip", helloGzip + "more"), undecodable},
          {"text labelled as gzip", encoded("gzip", "hello hello hello hello"), undecodable},
          {"gzip in gzip", encoded("gzip, gzip", helloGzip), undecodable},
          {"deflate, not requested", encoded("deflate", helloDeflate), undecodable},
          {"truncated deflate", encoded("deflate", helloDeflate.substr(0, 9)), undecodable},
          {"brotli, not requested", encoded("br", helloBrotli), undecodable},
          {"truncated brotli", encoded("br", helloBrotli.substr(0, 6)), undecodable},
          {"brotli truncated before the first letter", encoded("br", helloBrotli.substr(0, 2)),
           undecodable},
          {"unknown coding", encoded("rot13", "uryyb"), undecodable},
          {"truncated gzip as transfer coding",
           sendAndClose(header(200, "Transfer-Encoding: gzip, chunked\r\n\r\n") +
                        chunked(truncated, 5)),
           undecodable},
          {"gzip bomb", encoded("gzip", bomb), fails(E::dataLengthExceedsMaximum)},
          {"gzip bomb in chunks", inChunks(bomb, 9999), fails(E::dataLengthExceedsMaximum)},
      });
}

void FaultTable::addStatuses() {
  const std::string html = "<html><h1>502 Bad Gateway</h1></html>",
                    json = R"({"code":3048,"message":"Invalid token"})",
                    latin1 =
                        "Stra\xdf"
                        "e gesperrt";
  // An answer that is delivered unchanged.
  const auto row = [](const char* name, int status, const std::string& body,
                      const char* lines = "") {
    return Fault{name, sendAndClose(withLength(header(status, lines), body)),
                 answers(status, body)};
  };
  add("status",
      {
          row("200, no body", 200, ""),
          {"204", sendAndClose(header(204) + "\r\n"), answers(204, "")},
          {"204 with a body", sendAndClose(withLength(header(204), "{}")), answers(204, "")},
          {"304", sendAndClose(header(304, "Content-Length: 5\r\n\r\n")), answers(304, "")},
          row("300", 300, "choose", "Location: /b\r\n"),
          row("401", 401, json, "WWW-Authenticate: Basic realm=x\r\n"),
          row("401 for certificates", 401, "", "WWW-Authenticate: Negotiate\r\n"),
          row("403, text", 403, "keep out"),
          row("407 without a proxy", 407, "who", "Proxy-Authenticate: Basic realm=x\r\n"),
          row("429", 429, "slow down", "Retry-After: 3600\r\n"),
          row("500, text", 500, "out of order"),
          row("500, JSON", 500, json),
          {"500, Latin-1",
           sendAndClose(
               withLength(header(500, "Content-Type: text/plain; charset=latin1\r\n"), latin1)),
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
  const std::string port = ':' + std::to_string(otherServer_.port()) + '/',
                    cookies =
                        "Set-Cookie: own=canary-cookie\r\n"
                        "Set-Cookie: a=canary-cookie; Domain=other.test\r\n"
                        "Set-Cookie: b=canary-cookie; Domain=test\r\n"
                        "Set-Cookie: c=canary-cookie; Domain=127.0.0.1\r\n"
                        "Set-Cookie: d=canary-cookie; Domain=.\r\n";
  const Expected isDelivered = answers(302, "stay"),
                 isFollowed = answers(200, R"({"from":"elsewhere"})");
  const auto loop = fails(E::httpTooManyRedirects);
  const Conditions fromOne = {.root = "http://one.test:PORT"}, secure = {.certificate = "good"};
  const auto deliversPost = [](int status) {
    return Conditions{.expectedOfPost = answers(status, "stay")};
  };
  add("redirect",
      {
          {"loop", to(302, "/again"), loop},
          {"loop with the same method", to(307, "?"), loop},
          {"no Location field", sendAndClose(withLength(header(302), "stay")), isDelivered},
          {"to an invalid URL", to(302, "http://[what]/"), isDelivered},
          {"to another port", to(302, otherServer_.url()), isFollowed},
          {"to another port, with the body", to(307, otherServer_.url()), isFollowed,
           deliversPost(307)},
          {"to another host", to(302, "http://other.test" + port), isFollowed},
          {"to another host, with the body", to(308, "//other.test" + port), isFollowed,
           deliversPost(308)},
          {"to another host with user information", to(302, "http://user:canary@other.test" + port),
           isFollowed},
          {"from HTTPS to HTTP", to(302, otherServer_.url()), isDelivered, secure},
          {"from HTTPS to HTTP of the same host", to(302, "http://127.0.0.1:1/"), isDelivered,
           secure},
          {"to a file", to(302, "file:///etc/hosts"), isDelivered},
          {"to FTP", to(302, "ftp://127.0.0.1/"), isDelivered},
          {"to a refusing port", to(302, "http://127.0.0.1:" + std::to_string(unusedPort()) + "/"),
           fails(E::cannotConnectToHost)},
          {"to another host, with its cookies", to(302, "http://other.test" + port, cookies),
           isFollowed, fromOne},
          {"to an address, with its cookies", to(302, otherServer_.url(), cookies), isFollowed,
           fromOne},
      });
  // All requests of the tests have fields with line ends. The session must not send them.
  const auto strict = [](const ReceivedRequest& received, Connection& by) {
    const bool isSmuggled = received.headerBlock.find("Smuggled") != std::string::npos;
    by.answer(isSmuggled ? 500 : 200, "{}");
  };
  add("request header field",
      {{"CR, LF and NUL in names and values", TestServer::answering(strict), answers(200)}});
}

}  // namespace quorvelkit::test

// SPDX-License-Identifier: Apache-2.0
#include "sandbox/Sandbox.h"
#include "tests/sandbox/RunProgram.h"
#include "tests/sandbox/TestMaps.h"
#include "tests/support/Call.h"
#include "tests/support/TestServer.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

namespace quorvelkit::sandbox::test {
namespace {

using quorvelkit::test::TestServer, quorvelkit::test::unusedPort;
using testing::HasSubstr;
using testing::StartsWith;

const std::string quorvel = QUORVEL;
const std::string quorvelReadme = QUORVEL_README;
const std::string sandboxProgram = QUORVEL_SANDBOX;
const std::string routeEnds = " --from 40.4523,-38.2804 --to 40.4469,-38.1872";

class QuorvelTest : public testing::Test {
 protected:
  Sandbox sandbox{MapData::builtInTown()};

  QuorvelTest() { EXPECT_TRUE(sandbox.start(0)); }

  Output route(const std::string& arguments) const {
    return run(quorvel + " route --backend " + sandbox.url() + arguments);
  }
};

TEST_F(QuorvelTest, RoutePrintsDirections) {
  const Output output = route(routeEnds + " --trace");
  EXPECT_EQ(output.exitCode, 0) << output.err;
  EXPECT_THAT(output.out, StartsWith("POST " + sandbox.url() + "/v1/users/login\n  status 200, "));
  EXPECT_THAT(output.out, HasSubstr("/configuration.json\n  status 200, "));
  EXPECT_THAT(output.out, HasSubstr("/v4/route?startLat=40.4523&"));
  EXPECT_THAT(output.out, HasSubstr(" mi, "));
  EXPECT_THAT(output.out,
              testing::ContainsRegex("[0-9.]+ mi  Merge onto I 46 +Bay Freeway +I 46\n"));
  EXPECT_THAT(output.out, HasSubstr("Arrive at your destination"));
}

TEST_F(QuorvelTest, RoutePrintsJSONAndGeoJSON) {
  const std::string text = route(routeEnds + " --json --trace").out;
  for (const char* part : {"interchange", "exitright", "offramp"})
    EXPECT_THAT(text, HasSubstr('"' + std::string(part) + '"'));
  const JSON body = JSON::parse(text);
  EXPECT_GT(body["points"].size(), 100U);
  const JSON feature = JSON::parse(route(routeEnds + " --geojson").out);
  EXPECT_EQ(feature["type"].stringValue(), "Feature");
  const JSON line = feature["geometry"]["coordinates"];
  EXPECT_EQ(line.size(), body["points"].size());
  EXPECT_EQ(line[0][0].number(), body["points"][0]["lon"].number());
  EXPECT_EQ(line[0][1].number(), body["points"][0]["lat"].number());
  EXPECT_EQ(feature["properties"]["miles"].number(), body["distance"].number());
}

TEST_F(QuorvelTest, RoutePrintsTheDepartureTimeOrAnError) {
  const std::string withSandbox = " route --backend " + sandbox.url();
  const std::string arriving =
      withSandbox + routeEnds + " --trace --arrive 2027-01-01T09:00:00+01:00";
  const std::string unreachable = " --backend http://127.0.0.1:" + std::to_string(unusedPort());
  expectEach(quorvel,
             {{arriving, 0, "time=2027-01-01T08:00:00Z&requestType=ArrivalTime"},
              {arriving, 0, "Leave at 2027-01-01T07:4"},
              {withSandbox + " --from 1,1 --to 2,2", 1, "no road within"},
              {withSandbox + "/elsewhere" + routeEnds, 1, "status 404"},
              {" route" + unreachable + routeEnds, 1, "with --backend"},
              {" route" + unreachable + routeEnds, 1, "could be made.\n  Failed to connect"},
              {" route --trace" + unreachable + routeEnds, 1, "The login failed"},
              {" route --from 1,1", 2, "--to is required"},
              {" route --from '1;2' --to 1,2", 2, "is not LAT,LON"},
              {" route --from 91,0 --to 1,2", 2, "is not LAT,LON"},
              {" route --from 1 --to 1,2", 2, "is not LAT,LON"},
              {" route --arrive noon" + routeEnds, 2, "is not an RFC 3339 time"},
              {" route --json --geojson" + routeEnds, 2, "excludes"},
              {" route --picture route.gif" + routeEnds, 2, "is not FILE.png or FILE.svg"},
              {" route --help", 0, "--arrive"},
              {" --help >/dev/full", 1, "quorvel: The output cannot be written: No space left"},
              {" fly", 2, "quorvel: There is no command 'fly'."},
              {" route --form 1,1 --to 1,2", 2, "quorvel: There is no option --form."},
              {"", 2, "quorvel: A subcommand is required"}});
  const std::string alone = testing::TempDir() + "/alone-" + std::to_string(getpid());
  run("cp " + quorvel + ' ' + alone);
  expectEach("PATH=/none " + alone,
             {{withSandbox + routeEnds + " --picture x.png", 1, "quorvel-picture is missing"}});
  unlink(alone.c_str());
}

TEST_F(QuorvelTest, RouteReadsRFC3339Times) {
  for (const auto& [time, exitCode, text] : std::initializer_list<ProgramRun>{
           {"2027-01-01t09:00:00.96+01:30", 0, "time=2027-01-01T07:30:00Z&"},
           {"2026-12-31T23:00:00z", 0, "time=2026-12-31T23:00:00Z&"},
           {"2015-06-30T18:59:60-05:00", 0, "time=2015-07-01T00:00:00Z&"},
           {"2024-02-29T00:00:00-00:00", 0, "time=2024-02-29T00:00:00Z&"},
           {"2027-02-29T00:00:00Z", 2, "the day is not from 1 to 28"},
           {"2015-06-30T23:58:60Z", 2, "leap second"},
           {"2262-01-01T00:00:00Z", 2, "the year is not from 1678 to 2261"},
           {"2027-01-01T00:00:00+25:00", 2, "hour of the offset"},
           {"2027-01-01T24:00:00Z", 2, "the hour is not from 0 to 23"},
           {"2027-01-01T00:00:00.Z", 2, "fraction"},
           {"2027-01-01T00:00:00", 2, "'Z' or an offset"},
           {" 2027-01-01T00:00:00Z", 2, "the year needs 4 digits"},
           {"2027-01-01T00:00:00Z ", 2, "characters follow"}})
    expectEach(quorvel, {{" route --trace --arrive '" + time + "'" + routeEnds, exitCode, text}},
               " --backend " + sandbox.url());
}

TEST_F(QuorvelTest, ClosedPipeIsNoMessage) {
  const Output output =
      run("bash -c 'exec 3> >(exit); wait $!; trap \"\" PIPE; " + quorvel + " --help >&3'");
  EXPECT_EQ(output.exitCode, 1);
  EXPECT_EQ(output.err, "");
}

TEST(ProgramsTest, UnusableBackendURLIsAnError) {
  for (const std::string url :
       {"127.0.0.1:8080", "http://bad host", "", "ftp://x", "http://", "///"}) {
    expectEach(quorvelReadme, {{" '" + url + "'", 1, "QuorvelKit.QVNotSent"}});
    expectEach(quorvel,
               {{" route" + routeEnds, 2, "quorvel: --backend: the URL is not usable"},
                {" reverse 1,2", 2, "quorvel: --backend: the URL is not usable"}},
               " --backend '" + url + "'");
  }
}

TEST(ReadmeTest, PrintsDirectionsOrAnError) {
  const std::tuple<int, std::string, ProgramRun> cases[] = {
      {200, R"({"points":[{"turn":{"instruct":"Head south"}}]})", {"", 0, "Head south\n"}},
      {200, "null", {"", 1, "not a route"}},
      {500, "out of order", {"", 1, "out of order"}}};
  for (const auto& [status, body, expected] : cases) {
    const TestServer server([status = status, body = body](const auto& received, auto& connection) {
      if (received.target.starts_with("/v4/")) return connection.answer(status, body);
      connection.answer(
          200, R"({"quorvel-navigation-root-url":"http://)" + received.value("Host") + "\"}");
    });
    expectEach(quorvelReadme, {expected}, ' ' + server.url());
  }
}

TEST(QuorvelFindTest, PrintsTheAnswerOrAnError) {
  Sandbox sandbox(searchTown());
  ASSERT_TRUE(sandbox.start(0));
  const std::string near = " --near 10,20", north = near + " --extent 10.04,19,11,21";
  const std::string backend = " --backend " + sandbox.url();
  expectEach(
      quorvel + ' ',
      {{"candidates '100 Harbor Street'" + near, 0,
        "\n  100  9.9998,20.0      100 Harbor Street, Testville, Maryland, 21231\n"},
       {"candidates 'Cafe & Muller'" + near, 0, "cafe, +1 555 0100, https://mueller.example"},
       {"candidates 'First Bank'" + north, 0, "  100  10.05,20.004  "},
       {"candidates 'Harbor Street'" + north, 1, "not inside --extent"},
       {"candidates x --key street.w1.150" + near, 0, "150 Harbor Street, "},
       {"candidates x --key street.w1.150" + north, 1, "not inside --extent"},
       {"candidates Atlantis" + near, 1, "There is no such place"},
       {"suggest 'Harbor P'" + near, 0, "Harbor Point, Testville"},
       {"suggest 'caf\u00E9 m\u00FC'" + near, 0, "Caf\u00E9 M\u00FCller, 133 Harbor Street"},
       {"suggest 'a&location=0,0#'" + near, 1, "Nothing"},
       {"reverse 9.9999,20.0045", 0, "150 Harbor Street, Testville, Maryland, 21231\n\n"},
       {"reverse 9.9999,20.0045", 0, "neighborhood  Harbor Point\n"},
       {"reverse -33.8,-151.2", 1, "no address within ten kilometers"},
       {"route --from '100 Harbor Street' --to 10,20.008", 0, "Arrive at your destination"},
       {"route --from '100 Harbor St' --to '200 Harbor St'" + near, 0,
        "quorvel: '200 Harbor St' is '200 Harbor Street, Testville, Maryland, 21231' at 9.9"},
       {"route --from '100 Harbor Lane' --to 10,20.008 --min-score 10", 0, "(score "},
       {"route --from '100 Harbor Lane' --to 10,20.008", 1, "with score "},
       {"route --from 'nan,1' --to 10,20.008", 2, "latitude is not from -90 to 90"},
       {"route --from '39.3N, 76.5 W' --to 10,20.008", 2, "is not LAT,LON"},
       {"route --from 'N 40.45 W 38.25' --to 10,20.008", 2, "is not LAT,LON"},
       {"route --from 'nan;1' --to 10,20.008", 2, "is not LAT,LON"},
       {"route --from 9,200 --to 10,20.008", 2, "longitude is not from -180 to 180"},
       {"route --from Atlantis --to 10,20.008", 1, "There is no place 'Atlantis'"},
       {"route --from 'Harbor Point' --to 'First Bank'", 1, "--near"},
       {"candidates ' '" + near, 2, "is empty"},
       {"candidates \"$(printf '\\377')\"" + near, 2, "not UTF-8"},
       {"candidates x", 2, "--near is required"},
       {"candidates x --near x", 2, "is not LAT,LON"},
       {"candidates x" + near + " --extent 2,1,1,2", 2, "is not S,W,N,E"},
       {"candidates x" + near + " --extent 1,2,3", 2, "is not S,W,N,E"},
       {"reverse here", 2, "is not LAT,LON"}},
      backend);
  // With --json standard output contains the body only, and --trace writes to standard error.
  for (const char* command :
       {"candidates Harbor --near 10,20", "suggest Harbor --near 10,20", "reverse 10,20"}) {
    const Output output = run(quorvel + ' ' + command + " --json --trace" + backend);
    EXPECT_EQ(JSON::parse(output.out).type(), JSON::Type::dictionary) << command;
    EXPECT_THAT(output.err, HasSubstr("/api/v1/")) << command;
  }
}

TEST(QuorvelFindTest, MissingFindServerIsAnError) {
  const TestServer server([](const auto&, auto& connection) {
    connection.answer(200, R"({"user-token":"11111111-2222-4333-8444-555555555555"})");
  });
  const char* text = "names no find server";
  expectEach(quorvel,
             {{" candidates x --near 1,2", 1, text},
              {" suggest x --near 1,2", 1, text},
              {" reverse 1,2", 1, text},
              {" route --from x --to 1,2", 1, text}},
             " --backend " + server.url(""));
}

// Checks the output of the programs and the log of the sandbox.
TEST(QuorvelSecretsTest, SecretsAreNotPrinted) {
  std::ostringstream lines;
  std::mutex mutex;
  const auto log = [&](const std::string& line) {
    const std::lock_guard lock(mutex);
    lines << line << '\n';
  };
  Sandbox logging(MapData::builtInTown(), log);
  ASSERT_TRUE(logging.start(0));
  const std::string backend = " --trace --backend " + logging.url();
  for (const std::string& command :
       {" route" + routeEnds + backend, " route --json" + routeEnds + backend,
        " suggest Mill --near 40.45,-38.25" + backend, " reverse 40.45,-38.25" + backend,
        " route" + routeEnds + backend + "/elsewhere",
        " route" + routeEnds + " --trace --backend http://[]",
        " reverse 1,2 --trace --backend http://user:letmein@" + logging.url().substr(7),
        std::string(" reverse 1,2 --trace --backend http://user:letmein@127.0.0.1:1"),
        std::string(" reverse 1,2 --backed=http://user:letmein@127.0.0.1:1")}) {
    const Output output = run(quorvel + command);
    log(output.out + output.err);
  }
  const auto exchanges =
      quorvelkit::test::send(quorvelkit::test::requestFor(logging.url() + "/page/exchanges"));
  log(std::string(exchanges.body()));
  logging.stop();
  std::string text = lines.str();
  ASSERT_THAT(text, HasSubstr("POST /v1/users/login 200"));
  for (const char* secret : {"letmein", "kvm40972", "D41F06A3-92BE-4C57-AB08-6E1D3C5F7092"})
    EXPECT_EQ(text.find(secret), std::string::npos);
  // A token has the form of the identifiers of application and account, which are not secrets.
  text =
      std::regex_replace(text, std::regex("5E2C9F14-7A03-41BD-C8E6-|9B1D7C20-63E4-4F0A-8A55-"), "");
  EXPECT_FALSE(std::regex_search(text, std::regex("[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-")));
}

TEST(QuorvelSandboxTest, PrintsItsURLAndAnExampleAndStopsOnASignal) {
  const std::string pipe = testing::TempDir() + "/says-" + std::to_string(getpid());
  const std::string folder = pipe + "-programs";
  run("mkdir " + folder + " && printf '#!/bin/sh\\necho opens $1\\n' >" + folder +
      "/xdg-open && chmod +x " + folder + "/xdg-open");
  for (const std::string signal : {"TERM", "INT"}) {
    const Output output =
        run("{ mkfifo " + pipe + "; PATH=" + folder + ":$PATH; " + sandboxProgram +
            " --port 0 --open >" + pipe + " & exec 3<" + pipe + "; rm " + pipe +
            "; read -r greeting <&3; echo $greeting"
            "; read -r try quorvel arguments <&3; " +
            quorvel + " $arguments; read -r page <&3; read -r opened <&3; echo $opened; kill -" +
            signal + " $!; wait $!; echo It ended with $?; }");
    EXPECT_THAT(output.out, StartsWith("listening on http://127.0.0.1:"));
    EXPECT_THAT(output.out, HasSubstr("Arrive at your destination")) << output.err;
    EXPECT_THAT(output.out,
                testing::ContainsRegex("opens http://127.0.0.1:[0-9]+/\nIt ended with 0\n"));
  }
  run("rm -r " + folder);
}

TEST(QuorvelSandboxTest, InvalidMapOrOptionIsAnError) {
  const std::string empty = testing::TempDir() + "/empty-" + std::to_string(getpid()) + ".geojson";
  std::ofstream(empty) << R"({"type":"FeatureCollection","features":[]})";
  expectEach(sandboxProgram, {{" --map /nowhere.geojson", 1, "cannot be read"},
                              {" --map " + empty, 1, "holds no roads"},
                              {" --port 70000", 2, "--port"},
                              {" --help", 0, "--open"},
                              {" --prot 1", 2, "--prot"}});
  unlink(empty.c_str());
}

}  // namespace
}  // namespace quorvelkit::sandbox::test

// Automatic resolution against small profile files: which key decides, the connect string of each
// protocol, the outputs of every row of the failure table, and the one-shot key consumed once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codec/file_signature.h"
#include "connection/resolve.h"
#include "tests/support/file_bytes.h"
#include "tests/support/login_buffers.h"
#include "tests/support/profile_folder.h"

namespace {

// A text written into a buffer, with the guard bytes around it intact.
void ExpectWritten(const GuardedBuffer& buffer, const char* expected) {
  EXPECT_EQ(buffer.Text(), expected);
  EXPECT_TRUE(buffer.GuardsIntact()) << "written outside the buffer";
}

class Resolve : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    signedFile_ = ProfileFolder() + "/signed.bin";
    WriteFileBytes(signedFile_, "some bytes to sign, some bytes to sign");
  }
  int Run(const char* application, LoginBuffers* out) {
    return ResolveLoginFromProfile(application, signedFile_.c_str(), &out->signature, out->connect.data(),
                                   out->username.data(), out->password.data());
  }
  static uint32_t FileSignature() { return ComputeFileSignature(signedFile_.c_str()); }
  static std::string signedFile_;
};
std::string Resolve::signedFile_;

const char kLedgerPayroll[] =
    "[Brontel]\r\nMServer=PROD\r\nMServer.Ledger=TEST\r\n"
    "[Servers]\r\nPROD=TCP:db1,1972:dbuser\r\nTEST=PIPE:db2 ; spare server\r\n";

enum class Outcome { kNothing, kSignatureOnly, kCredentials, kAll };

struct Scenario {
  const char* label;
  const char* profile;
  const char* application;
  int result;
  Outcome written;
  const char* connect;  // when kAll
  const char* username;
  const char* password;
};

const Scenario kScenarios[] = {
    {"worked example: application key", kLedgerPayroll, "Ledger", 1, Outcome::kAll, "CN_NP:db2[6001]", "",
     ""},
    {"worked example: default key", kLedgerPayroll, "Payroll", 1, Outcome::kAll, "CN_IPTCP:db1[1972]",
     "dbuser", ""},
    {"application key in other letter case",
     "[Brontel]\r\nmserver.LEDGER=A\r\n[Servers]\r\nA=TCP:h,1:u:p\r\n", "Ledger", 1, Outcome::kAll,
     "CN_IPTCP:h[1]", "u", "p"},
    {"default key in other letter case", "[Brontel]\r\nmSERVER=A\r\n[Servers]\r\nA=VXD:h\r\n", "X", 1,
     Outcome::kAll, "CN_VXD:h", "", ""},
    // the walk ends at the application key wherever it stands
    {"application key before default key",
     "[Brontel]\r\nMServer.App=A\r\nMServer=B\r\n[Servers]\r\nA=VXD:a\r\nB=VXD:b\r\n", "App", 1,
     Outcome::kAll, "CN_VXD:a", "", ""},
    {"no Brontel section", "[Servers]\r\nA=TCP:h\r\n", "App", 2, Outcome::kNothing, nullptr, nullptr,
     nullptr},
    {"Brontel without keys", "[Brontel]\r\n; only a comment\r\n[Servers]\r\nA=TCP:h\r\n", "App", 2,
     Outcome::kNothing, nullptr, nullptr, nullptr},
    {"no profile file at all", nullptr, "App", 2, Outcome::kNothing, nullptr, nullptr, nullptr},
    {"no server key", "[Brontel]\r\nTimeout=30\r\n[Servers]\r\nA=TCP:h\r\n", "App", 2,
     Outcome::kSignatureOnly, nullptr, nullptr, nullptr},
    // A "=value" line lists as an empty name, which ends the listed names: behind it the walk finds no
    // key, while the one-shot key, read by name, still decides.
    {"empty name first: one-shot key", "[Brontel]\r\n=x\r\nMServer..=A\r\n[Servers]\r\nA=TCP:h,1\r\n", "App",
     1, Outcome::kAll, "CN_IPTCP:h[1]", "", ""},
    {"empty name first: default key unseen", "[Brontel]\r\n=x\r\nMServer=A\r\n[Servers]\r\nA=TCP:h,1:u\r\n",
     "App", 2, Outcome::kSignatureOnly, nullptr, nullptr, nullptr},
    {"empty name between: application key unseen",
     "[Brontel]\r\nMServer=A\r\n=x\r\nMServer.App=B\r\n[Servers]\r\nA=TCP:a,1\r\nB=TCP:b,2\r\n", "App", 1,
     Outcome::kAll, "CN_IPTCP:a[1]", "", ""},
    {"only an empty name: signature stored", "[Brontel]\r\n=x\r\n[Servers]\r\nA=TCP:h\r\n", "App", 2,
     Outcome::kSignatureOnly, nullptr, nullptr, nullptr},
    {"empty application key overrules default",
     "[Brontel]\r\nMServer=A\r\nMServer.App=\r\n[Servers]\r\nA=TCP:h\r\n", "App", 2, Outcome::kSignatureOnly,
     nullptr, nullptr, nullptr},
    {"application key with only a comment",
     "[Brontel]\r\nMServer=A\r\nMServer.App= ; later\r\n[Servers]\r\nA=TCP:h\r\n", "App", 2,
     Outcome::kSignatureOnly, nullptr, nullptr, nullptr},
    {"list of servers", "[Brontel]\r\nMServer.App=A,B\r\n[Servers]\r\nA=TCP:h\r\nB=TCP:i\r\n", "App", 2,
     Outcome::kSignatureOnly, nullptr, nullptr, nullptr},
    {"server without entry", "[Brontel]\r\nMServer=GONE\r\n[Servers]\r\nA=TCP:h:u:p\r\n", "App", 1,
     Outcome::kCredentials, nullptr, "", ""},
    {"entry of only a comment", "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=;retired\r\n", "App", 1,
     Outcome::kCredentials, nullptr, "", ""},
    {"unknown protocol", "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=xyz:h:user:pw\r\n", "App", 1,
     Outcome::kCredentials, nullptr, "user", "pw"},
    {"server name with a comment", "[Brontel]\r\nMServer=A ; main\r\n[Servers]\r\nA=pipe:h,7:u\r\n", "App", 1,
     Outcome::kAll, "CN_NP:h[7]", "u", ""},
    {"vxd with host", "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=VXD:H:u:p\r\n", "App", 1, Outcome::kAll,
     "CN_VXD:H", "u", "p"},
    {"vxd without host", "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=vxd::u\r\n", "App", 1, Outcome::kAll,
     "CN_VXD:VBXSERVER", "u", ""},
    {"tcp without comma: port from the parser", "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=TCP:db1\r\n", "App",
     1, Outcome::kAll, "CN_IPTCP:db1[6001]", "", ""},
    {"tcp with empty port: port from resolution", "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=TCP:db1,\r\n",
     "App", 1, Outcome::kAll, "CN_IPTCP:db1[6001]", "", ""},
    // 9 + 31 + 1 + 15 + 1 = 57 characters, cut to the 51 the buffer holds
    {"connect string cut to 51 characters",
     "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=TCP:hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh,123456789012345:u\r\n",
     "App", 1, Outcome::kAll, "CN_IPTCP:hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh[1234567890", "u", ""},
    // PIPE: 6 + 31 + 1 + 13 + 1 = 52 characters, one too many
    {"connect string one over",
     "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=PIPE:hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh,1234567890123\r\n", "App",
     1, Outcome::kAll, "CN_NP:hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh[1234567890123", "", ""},
    {"connect string of exactly 51",
     "[Brontel]\r\nMServer=A\r\n[Servers]\r\nA=PIPE:hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh,123456789012\r\n", "App",
     1, Outcome::kAll, "CN_NP:hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh[123456789012]", "", ""},
};

TEST_F(Resolve, FailureTableAndConnectStrings) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.label);
    if (s.profile != nullptr) {
      WriteProfile(s.profile);
    } else {
      RemoveProfile();
    }
    LoginBuffers out;
    EXPECT_EQ(Run(s.application, &out), s.result);
    EXPECT_EQ(out.signature, s.written == Outcome::kNothing ? kSignatureUnset : FileSignature());
    if (s.written == Outcome::kAll) {
      ExpectWritten(out.connect, s.connect);
    } else {
      EXPECT_TRUE(out.connect.Untouched()) << "connect string written";
    }
    if (s.written == Outcome::kAll || s.written == Outcome::kCredentials) {
      ExpectWritten(out.username, s.username);
      ExpectWritten(out.password, s.password);
    } else {
      EXPECT_TRUE(out.username.Untouched()) << "username written";
      EXPECT_TRUE(out.password.Untouched()) << "password written";
    }
  }
}

// Application names at the limit of the application key: 251 characters fit "MServer." and a NUL in
// 260 bytes. A listed key longer than that must not be cut into a match, and a longer name has no key.
TEST_F(Resolve, ApplicationKeysAtTheirLimit) {
  const std::string name251(251, 'a');
  struct Row {
    const char* label;
    std::string listedKey;
    std::string application;
    const char* connect;
  };
  const Row rows[] = {
      {"251-character name matches its key", "MServer." + name251, name251, "CN_VXD:app"},
      {"listed key longer than the name's key", "MServer." + name251 + "zzzz", name251, "CN_VXD:default"},
      {"252-character name has no key", "MServer." + name251 + "b", name251 + "b", "CN_VXD:default"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile("[Brontel]\r\nMServer=D\r\n" + row.listedKey +
                 "=A\r\n[Servers]\r\nA=VXD:app\r\nD=VXD:default\r\n");
    LoginBuffers out;
    EXPECT_EQ(Run(row.application.c_str(), &out), 1);
    EXPECT_EQ(out.connect.Text(), row.connect);
  }
}

// The signature of a file that cannot be opened (or of no file at all) is stored as 0, as the
// signature itself answers for such a file: the caller's old value never survives a settled profile.
TEST_F(Resolve, UnopenableFileSignsAsZero) {
  WriteProfile(kLedgerPayroll);
  for (const char* file : {"/no/such/folder/file.bin", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(file != nullptr ? file : "null path");
    LoginBuffers out;
    EXPECT_EQ(ResolveLoginFromProfile("Ledger", file, &out.signature, out.connect.data(), out.username.data(),
                                      out.password.data()),
              1);
    EXPECT_EQ(out.signature, 0u);
  }
}

TEST_F(Resolve, OneShotKeyIsConsumedOnce) {
  WriteProfile(
      "[Brontel]\r\nMServer.App=A\r\nMServer..=B\r\n"
      "[Servers]\r\nA=VXD:a\r\nB=VXD:b\r\n");
  LoginBuffers first, second;
  EXPECT_EQ(Run("App", &first), 1);
  EXPECT_EQ(first.connect.Text(), "CN_VXD:b");
  EXPECT_EQ(ReadProfile(), "[Brontel]\r\nMServer.App=A\r\n[Servers]\r\nA=VXD:a\r\nB=VXD:b\r\n");
  EXPECT_EQ(Run("Other", &second), 2) << "the one-shot key served one call only";
  LoginBuffers third;
  EXPECT_EQ(Run("App", &third), 1);
  EXPECT_EQ(third.connect.Text(), "CN_VXD:a");
}

// What happens to the one-shot key for values that do not settle the connection.
TEST_F(Resolve, OneShotKeyFate) {
  struct Row {
    const char* label;
    const char* value;
    int result;
    bool deleted;
  };
  const Row rows[] = {
      {"list of servers: deleted all the same", "A,B", 2, true},
      {"server without entry: deleted all the same", "GONE", 1, true},
      {"empty value stays", "", 1, false},
      {"only a comment stays", " ; none today", 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string oneShotLine = std::string("MServer..=") + row.value + "\r\n";
    const std::string rest = "[Servers]\r\nA=VXD:a\r\n";
    WriteProfile("[Brontel]\r\nMServer=A\r\n" + oneShotLine + rest);
    LoginBuffers out;
    EXPECT_EQ(Run("App", &out), row.result);
    const std::string expected =
        "[Brontel]\r\nMServer=A\r\n" + (row.deleted ? std::string() : oneShotLine) + rest;
    EXPECT_EQ(ReadProfile(), expected);
  }
}

// Behind an empty name the one-shot key is still read and taken.
TEST_F(Resolve, OneShotKeyBehindAnEmptyNameIsTaken) {
  WriteProfile("[Brontel]\r\n=x\r\nMServer..=A\r\n[Servers]\r\nA=TCP:h,1\r\n");
  LoginBuffers out;
  EXPECT_EQ(Run("App", &out), 1);
  EXPECT_EQ(ReadProfile(), "[Brontel]\r\n=x\r\n[Servers]\r\nA=TCP:h,1\r\n");
}

// Deleting the one-shot key removes its line and nothing else: comments, blank lines, spacing and
// LF line endings stay byte for byte.
TEST_F(Resolve, OneShotDeletionKeepsTheRestOfTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine rewrites the whole file on every write (Windows edits in place)";
#endif
  const std::string before =
      "; site profile\n[Brontel]\n  MServer = A   ; default\n\nMServer.. = B\n"
      "Timeout=30\n[Servers]\nA=VXD:a\nB=VXD:b\n";
  const std::string after =
      "; site profile\n[Brontel]\n  MServer = A   ; default\n\n"
      "Timeout=30\n[Servers]\nA=VXD:a\nB=VXD:b\n";
  WriteProfile(before);
  LoginBuffers out;
  EXPECT_EQ(Run("App", &out), 1);
  EXPECT_EQ(out.connect.Text(), "CN_VXD:b");
  EXPECT_EQ(ReadProfile(), after);
}

// The decision that the admin tool shows: the same procedure, with the one-shot key left in place.
TEST_F(Resolve, DecisionWithoutConsumingTheOneShotKey) {
  const std::string profile =
      "[Brontel]\r\nmserver=A\r\nMServer..=B\r\nMSERVER.app=C\r\n[Servers]\r\nB=TCP:b:u:p;note\r\n";
  WriteProfile(profile);
  LoginDecision decision;
  DecideLogin("App", nullptr, OneShotUse::kKeep, &decision);
  EXPECT_EQ(ReadProfile(), profile);
  EXPECT_EQ(decision.outcome, Resolution::kResolved);
  EXPECT_EQ(decision.source, ServerKeySource::kOneShot);
  EXPECT_FALSE(decision.oneShotDeleted);
  EXPECT_FALSE(decision.signatureTaken);
  EXPECT_STREQ(decision.serverName, "B");
  EXPECT_STREQ(decision.applicationKey, "MSERVER.app") << "passed over, spelled as in the file";
  EXPECT_STREQ(decision.defaultKey, "mserver");
  EXPECT_STREQ(decision.entryText, "TCP:b:u:p");
  EXPECT_STREQ(decision.connect, "CN_IPTCP:b[6001]");

  WriteProfile("[Brontel]\r\nmserver=A\r\nMSERVER.app=C\r\n");
  DecideLogin("App", nullptr, OneShotUse::kKeep, &decision);
  EXPECT_EQ(decision.outcome, Resolution::kNoEntry);
  EXPECT_EQ(decision.source, ServerKeySource::kApplication);
  EXPECT_STREQ(decision.serverName, "C");
}

}  // namespace

// The locale GetLocaleForApplet chooses from a user's real settings: the locale variables,
// LANGUAGE and the preference file, read by the library loaded afresh in a child process whose
// environment holds nothing else, against an applet folder holding the case's entries. The
// language mapping, the built-in Windows locale table and the ordering meet only here.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"
#include "tools/lingora-host/HostClient.h"

namespace lingora::test {
namespace {

// Where the preference file goes: the folder XDG_CONFIG_HOME names, or with that variable unset
// the default one under HOME.
enum class ConfigFolder { kXdgConfigHome, kHomeDotConfig };

struct UserCase {
  const char* user;  // who the case stands for
  std::vector<std::pair<const char*, const char*>> environment;  // besides HOME, XDG_CONFIG_HOME
  const char* preference;  // the text of Orvel/VLCID/TKLangPref; null: no file
  // The applet folder's entries: a locale folder with its dictionary; a name with "." is a file.
  std::vector<std::string> entries;
  const char* locale;  // the answer
  ConfigFolder configFolder = ConfigFolder::kXdgConfigHome;
};

const UserCase kUsers[] = {
    // No folder of the user's own region: the representative locale of the language.
    {"French-Canadian", {{"LANG", "fr_CA.UTF-8"}}, nullptr, {"en_US", "fr_FR"}, "fr_FR"},
    {"French-Canadian with fr_CA", {{"LANG", "fr_CA.UTF-8"}}, nullptr,
     {"en_US", "fr_CA", "fr_FR"}, "fr_CA"},
    {"Swiss German", {{"LANG", "de_CH.UTF-8"}}, nullptr, {"de_CH", "de_DE", "en_US"}, "de_CH"},
    {"Swiss German without de_CH", {{"LANG", "de_CH.UTF-8"}}, nullptr,
     {"de_AT", "de_DE", "en_US"}, "de_DE"},
    // Chinese is matched by script: Traditional for TW and HK, Simplified for CN and SG.
    {"Taiwanese", {{"LANG", "zh_TW.UTF-8"}}, nullptr, {"en_US", "zh_CN", "zh_TW"}, "zh_TW"},
    {"Hong Kong", {{"LANG", "zh_HK.UTF-8"}}, nullptr, {"en_US", "zh_CN", "zh_TW"}, "zh_TW"},
    {"mainland Chinese", {{"LANG", "zh_CN.UTF-8"}}, nullptr, {"en_US", "zh_CN", "zh_TW"}, "zh_CN"},
    {"Singaporean Chinese", {{"LANG", "zh_SG.UTF-8"}}, nullptr, {"en_US", "zh_CN", "zh_TW"},
     "zh_CN"},
    {"Brazilian", {{"LANG", "pt_BR.UTF-8"}}, nullptr, {"en_US", "pt_BR", "pt_PT"}, "pt_BR"},
    {"Portuguese", {{"LANG", "pt_PT.UTF-8"}}, nullptr, {"en_US", "pt_BR", "pt_PT"}, "pt_PT"},
    {"Portuguese without pt_PT", {{"LANG", "pt_PT.UTF-8"}}, nullptr, {"en_US", "pt_BR"}, "pt_BR"},
    // Serbian folders carry the script as a subtag (sr_Latn_RS) or none (sr_RS); a Cyrillic user
    // reaches a bare sr_RS through LANG's rewritten name "sr-RS".
    {"Serbian Latin", {{"LANG", "sr_RS@latin"}}, nullptr, {"en_US", "sr_Cyrl_RS", "sr_Latn_RS"},
     "sr_Latn_RS"},
    {"Serbian Cyrillic", {{"LANG", "sr_RS.UTF-8"}}, nullptr, {"en_US", "sr_Cyrl_RS", "sr_Latn_RS"},
     "sr_Cyrl_RS"},
    {"Serbian Latin, sr_RS beside", {{"LANG", "sr_RS@latin"}}, nullptr,
     {"en_US", "sr_Latn_RS", "sr_RS"}, "sr_Latn_RS"},
    {"Serbian Cyrillic, sr_RS beside", {{"LANG", "sr_RS.UTF-8"}}, nullptr,
     {"en_US", "sr_Latn_RS", "sr_RS"}, "sr_RS"},
    // A folder named the glibc way (sr_RS@latin) is no locale tag, and sr_RS names no script.
    {"Serbian Latin, glibc-named folder", {{"LANG", "sr_RS@latin"}}, nullptr,
     {"en_US", "sr_RS", "sr_RS@latin"}, "en_US"},
    // The preference file is the whole list, whatever the environment says.
    {"preference file, first name missing", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en"}},
     "de_DE;fr_FR", {"en_US", "fr_FR"}, "fr_FR"},
    {"preference file, first name present", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en"}},
     "de_DE;fr_FR", {"de_DE", "en_US", "fr_FR"}, "de_DE"},
    {"preference file with other separators", {{"LANG", "fr_FR.UTF-8"}}, "ja-JP, de-CH",
     {"de_DE", "en_US", "fr_FR"}, "de_DE"},
    {"preference file under HOME", {{"LANG", "de_DE.UTF-8"}}, "fr_FR", {"de_DE", "fr_FR"},
     "fr_FR", ConfigFolder::kHomeDotConfig},
    {"empty preference file", {{"LANG", "de_DE.UTF-8"}}, "", {"de_DE", "fr_FR"}, "de_DE"},
    // The UI language is LC_ALL, else LC_MESSAGES, else LANG; LANGUAGE follows it.
    {"LC_MESSAGES over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, nullptr,
     {"de_DE", "en_US", "fr_FR"}, "fr_FR"},
    {"LC_ALL over both",
     {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, nullptr,
     {"de_DE", "en_US", "fr_FR"}, "de_DE"},
    {"LANGUAGE behind an untranslated UI language",
     {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "ja:de:fr"}}, nullptr, {"de_DE", "en_US", "fr_FR"},
     "de_DE"},
    // An unknown language has the UI language en-US; with no match the answer is en_US anyway.
    {"unknown language", {{"LANG", "xx_YY.UTF-8"}}, nullptr, {"de_DE", "en_US", "fr_FR"}, "en_US"},
    {"unknown language, no en_US", {{"LANG", "xx_YY.UTF-8"}}, nullptr,
     {"de_DE", "fr_FR", "readme.txt"}, "en_US"},
    // LANGUAGE counts with a C locale too, but behind its UI language en-US.
    {"C locale with LANGUAGE", {{"LANG", "C"}, {"LANGUAGE", "fr"}}, nullptr, {"de_DE", "fr_FR"},
     "fr_FR"},
    {"C locale with LANGUAGE, en_US present", {{"LANG", "C"}, {"LANGUAGE", "fr"}}, nullptr,
     {"en_US", "fr_FR"}, "en_US"},
    // Items and locales that name no language never rank a folder entry that is no locale.
    {"Japanese, else untranslated", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "ja:C"}}, nullptr,
     {"en_US", "fr_FR", "readme.txt"}, "en_US"},
    {"LANGUAGE=C", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "C"}}, nullptr,
     {"en_US", "fr_FR", "readme.txt"}, "en_US"},
    {"LANGUAGE=POSIX:de", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "POSIX:de"}}, nullptr,
     {"de_DE", "en_US", "fr_FR", "readme.txt"}, "de_DE"},
    {"LANGUAGE=@latin:fr", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "@latin:fr"}}, nullptr,
     {"en_US", "fr_FR", "readme.txt"}, "fr_FR"},
    {"LANGUAGE=_FR", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "_FR"}}, nullptr,
     {"en_US", "fr_FR", "readme.txt"}, "en_US"},
    {"C.UTF-8 locale", {{"LANG", "C.UTF-8"}}, nullptr, {"fr_FR", "readme.txt"}, "en_US"},
    {"LANG=_FR", {{"LANG", "_FR"}}, nullptr, {"fr_FR", "readme.txt"}, "en_US"},
};

// In the child: the case's environment alone, the library loaded, one request. The answer goes
// to `out`; the exit status tells whether it got there.
[[noreturn]] void AnswerInChild(const UserCase& user, const TempFolder& home,
                                const std::u16string& folder, int out) {
  std::map<std::string, std::string> variables(user.environment.begin(), user.environment.end());
  variables["HOME"] = home.Path().string();
  if (user.configFolder == ConfigFolder::kXdgConfigHome) {
    variables["XDG_CONFIG_HOME"] = (home.Path() / "xdg").string();
  }
  const ScopedEnvironment environment(variables);  // never put back: the child ends first

  std::string error;
  std::unique_ptr<host::LoadedLibrary> library =
      host::LoadedLibrary::Open(LINGORA_LIBRARY_PATH, error);
  if (library == nullptr) _exit(2);
  int context = 0;
  LingoraHostInterface table{nullptr, nullptr, nullptr};
  if (library->initialize(&context, &table) != 1) _exit(3);
  const std::string answer = Utf8(
      host::Send(*library, u"GetLocaleForApplet", host::LocalePayload(u"Viewer_2", u"3.1", folder))
          .text);
  library->finalize();
  library.reset();
  const bool sent = write(out, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
  _exit(sent ? 0 : 4);
}

// What GetLocaleForApplet answers this user, or a note in angle brackets when the child failed.
std::string AnswerFor(const UserCase& user) {
  const TempFolder home;
  const TempFolder applet;
  if (user.preference != nullptr) {
    const char* config = user.configFolder == ConfigFolder::kXdgConfigHome ? "xdg" : ".config";
    home.Write(std::string(config) + "/Orvel/VLCID/TKLangPref", user.preference);
  }
  for (const std::string& entry : user.entries) {
    if (entry.find('.') != std::string::npos) {
      applet.Write(entry, "not a locale\n");
    } else {
      applet.Write(entry + "/stringTable.glsd", "$$$/Who=" + entry + "\n");
    }
  }
  const std::u16string folder = applet.Utf16Path();

  int channel[2];
  if (pipe(channel) != 0) return "<no pipe>";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    AnswerInChild(user, home, folder, channel[1]);
  }
  close(channel[1]);
  std::string answer;
  char chunk[64];
  for (ssize_t got; child > 0 && (got = read(channel[0], chunk, sizeof chunk)) > 0;) {
    answer.append(chunk, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  if (child < 0) return "<no child>";
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "<child crashed>";
  if (WEXITSTATUS(status) != 0) return "<child exit " + std::to_string(WEXITSTATUS(status)) + ">";
  return answer;
}

TEST(UserSettings, LocaleForAppletFollowsTheUsersRealSettings) {
  for (const UserCase& user : kUsers) {
    EXPECT_EQ(AnswerFor(user), user.locale) << user.user;
  }
}

}  // namespace
}  // namespace lingora::test

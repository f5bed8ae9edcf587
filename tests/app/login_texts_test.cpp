// Password digests, the forbidden password characters and the work windows' caption.

#include <gtest/gtest.h>

#include "app/login_window.h"
#include "app/password_digest.h"
#include "app/window_title.h"
#include "common/program_state.h"

namespace korvelin::testing {
namespace {

// Each password goes in as UTF-8 text and the expected digest is compared as exact text. This pins
// both the byte encoding the digest is taken over and its lower-case hex form, so an upper-case
// result would fail even with the same bytes.
TEST(PasswordDigest, IsMd5OfTheGbkBytesInLowerCaseHex) {
    const struct {
        const char* password;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        // Two GBK bytes per character, not three UTF-8 bytes.
        {"密码", "d2293e30f0c964c5f6242486aa8a483c"},
        {"管理员123", "82319127b7564366893f75d2be6902ac"},
        // Blanks are part of the password.
        {" abc ", "01c9a8945abead949b46c77cf3245b8a"},
    };
    // Streaming the password into the failure message names the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ(password_digest(QString::fromUtf8(c.password)), QString::fromLatin1(c.digest))
            << c.password;
}

// The expectations split by GBK coverage. Plain ASCII, Chinese, é, the middle dot, the em dash and
// 丂 fit. The emoji, Hangul, 㐀 and a lone surrogate do not, whether alone or inside other text.
TEST(PasswordFitsGbk, EveryCharacterMustHaveAGbkForm) {
    const struct {
        QString password;
        bool fits;
    } cases[] = {
        {"", true}, {"abc 123", true}, {"?", true}, {"管理员 密码", true}, {"é·—丂", true},
        {"😀", false}, {"a😀b", false}, {"한글", false}, {"㐀", false},
        {QString(QChar(0xD800)), false},  // half of a surrogate pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(password_fits_gbk(c.password), c.fits);
    }
    // The reason for the rule: both would be digested as "?".
    EXPECT_EQ(password_digest(QStringLiteral("😀")), password_digest(QStringLiteral("?")));
}

// Only the straight single and double quotes count; the backtick and the Chinese curly quotes
// pass. The expected values are only 0 or 1, so nothing here fixes what a text with two quotes
// returns.
TEST(ForbiddenChars, OnlyQuotesAreForbidden) {
    const struct {
        const char* text;
        int forbidden;
    } cases[] = {{"", 0},        {"abc 123", 0}, {"密码", 0},  {"a'b", 1},
                 {"\"", 1},      {"'", 1},       {"`", 0},     {"‘中文引号’", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(has_forbidden_chars(QString::fromUtf8(c.text)), c.forbidden) << c.text;
}

// The administrator hint, preceded by two blanks, is added only when the permission equals 管理员
// exactly. An empty user gives the 未登录 caption.
TEST(WindowTitle, ShowsTheLoginStateAndTheAdministratorHint) {
    const struct {
        const char* user;
        const char* permission;
        const char* title;
    } cases[] = {
        {"", "", "Korvelin - 未登录"},
        {"张三", "操作员", "Korvelin - 登录用户 : 张三"},
        {"李四", "管理员", "Korvelin - 登录用户 : 李四  【管理员权限，可以双击修改肥料数据】"},
        // Only the exact permission text counts.
        {"王五", " 管理员", "Korvelin - 登录用户 : 王五"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_title_for(QString::fromUtf8(c.user), QString::fromUtf8(c.permission)),
                  QString::fromUtf8(c.title));
}

TEST(WindowTitle, BuildWindowTitleFollowsTheSession) {
    Session& session = state().session;
    session.current_operator = QStringLiteral("李四");
    session.current_permission = QStringLiteral("管理员");
    // build_window_title reads the shared session and writes state().shell.window_title, so the
    // test drives it through that program state.
    build_window_title();
    EXPECT_EQ(state().shell.window_title,
              QStringLiteral("Korvelin - 登录用户 : 李四  【管理员权限，可以双击修改肥料数据】"));
    // Log-out empties the session and rebuilds the title.
    session.current_operator.clear();
    session.current_permission.clear();
    build_window_title();
    EXPECT_EQ(state().shell.window_title, QStringLiteral("Korvelin - 未登录"));
    // The title is shared program state; emptying it keeps this test's caption out of later tests
    // in the same run.
    state().shell.window_title.clear();
}

}  // namespace
}  // namespace korvelin::testing

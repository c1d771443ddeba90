/*
 * Checks two role rules against a live session: who may hand out tasks and who may change the
 * office header image. Each test walks a table of users, signs each one in through the fixture and
 * then puts the rule to session_, so the sign-in has to come before the question.
 */
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/session_rules.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

class SessionRulesTest : public PageTest { };

TEST_F(SessionRulesTest, TaskDistributionNeedsBothTaskRightsAndADistributingRole)
{
    struct Case {
        const char *name;
        const char *role;
        Json permissions;
        bool allowed;
    };
    // Reading and writing rights are both needed, and then the role decides: owners and the
    // secretary pass as they are, a lawyer needs tasks.distribute as well, and finance fails even
    // with all three. The second row shows that tasks.distribute does not stand in for
    // tasks.write.
    const Case cases[] = {
        { "an owner", "OFFICE_OWNER", Json::array({ "tasks.read", "tasks.write" }), true },
        { "an owner reading only", "OFFICE_OWNER", Json::array({ "tasks.read", "tasks.distribute" }), false },
        { "an owner writing only", "OFFICE_OWNER", Json::array({ "tasks.write" }), false },
        { "the platform owner", "PLATFORM_OWNER", Json::array({ "tasks.read", "tasks.write" }), true },
        { "a secretary", "SECRETARY", Json::array({ "tasks.read", "tasks.write" }), true },
        { "a lawyer without distribution", "LAWYER", Json::array({ "tasks.read", "tasks.write" }), false },
        { "a lawyer who distributes", "LAWYER",
            Json::array({ "tasks.read", "tasks.write", "tasks.distribute" }), true },
        { "finance who distributes", "FINANCE",
            Json::array({ "tasks.read", "tasks.write", "tasks.distribute" }), false },
    };
    for (const Case &c : cases) {
        signIn(officeUser(c.permissions, c.role));
        EXPECT_EQ(task_distribution::canDistributeTasks(*session_), c.allowed) << c.name;
    }
}

TEST_F(SessionRulesTest, TheOfficeHeaderIsTheOwnersWhileSignedInWithAToken)
{
    struct Case {
        const char *role;
        bool allowed;
    };
    // An empty rights list leaves the role as the only difference between the rows.
    for (const Case &c : { Case { "OFFICE_OWNER", true }, Case { "LAWYER", false },
             Case { "PLATFORM_OWNER", false }, Case { "SECRETARY", false } }) {
        signIn(officeUser(Json::array(), c.role));
        EXPECT_EQ(home_header_image::canEditOfficeHeader(*session_), c.allowed) << c.role;
    }
    // An in-process preview of the owner holds no token.
    const DeveloperPreviewSession preview(u"OFFICE_OWNER"_qs, {});
    EXPECT_FALSE(home_header_image::canEditOfficeHeader(preview));
}

} // namespace
} // namespace rarade::test

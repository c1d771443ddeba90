#pragma once

#include "tests/administration/governance_test_support.h"

#include <QRegularExpression>

// The settings hub's governance panels opened alone, as the hub's card factory makes them, with
// the governance fixture's form driving and no bare host page.
namespace rarade::test {

class GovernancePanelTest : public GovernanceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(governanceInMuscat);
        PageTest::SetUp();
        confirmedRecently(true);
    }

    static QString keyOf(const FakeRequest &request)
    {
        return QString::fromLatin1(request.header("Idempotency-Key").value_or(QByteArray()));
    }
    static bool isRequestKey(const QString &key)
    {
        return QRegularExpression(QStringLiteral("^[0-9a-f]{48}$")).match(key).hasMatch();
    }
};

} // namespace rarade::test

#pragma once

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "app/shell/rarade_app.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

// The way a person reaches the office network check from the root's sign-in page: registration,
// then connection and device setup, a host typed there, then "Check office Wi-Fi / LAN".
namespace rarade::test {

// The application root over a session nobody is signed in to, showing its sign-in page.
class SignedOutRoot : public ::testing::Test {
protected:
    RaradeApp &showRoot(RaradeAppOptions options, bool arabic = false)
    {
        session_->api().setInProcessAddress(
            QStringLiteral("https://office.example"), QStringLiteral("12345"));
        app_ = std::make_unique<RaradeApp>(*session_, arabic, std::move(options));
        app_->resize(560, 860);
        app_->show();
        settleWidgets();
        return *app_;
    }
    void TearDown() override
    {
        app_.reset();
        settleWidgets();
        session_->dispose();
    }

    std::unique_ptr<AppSession> session_
        = std::make_unique<AppSession>(std::make_unique<ApiClient>(std::make_shared<MemoryVault>()));
    std::unique_ptr<RaradeApp> app_;
};

// The setup page's host field once the check was tapped with host typed in it; null when a step's
// widget never showed.
inline QLineEdit *tapNetworkCheck(QWidget *root, const QString &host)
{
    QTest::mouseClick(root->findChild<QPushButton *>(QStringLiteral("registration-entry")), Qt::LeftButton);
    QPushButton *settings = nullptr;
    if (!processUntil([&] {
            settings = root->findChild<QPushButton *>(QStringLiteral("connection-settings"));
            return settings && settings->isVisible();
        })) {
        return nullptr;
    }
    QTest::mouseClick(settings, Qt::LeftButton);
    QLineEdit *field = nullptr;
    if (!processUntil([&] {
            field = root->findChild<QLineEdit *>(QStringLiteral("host"));
            return field && field->isVisible();
        })) {
        return nullptr;
    }
    field->clear();
    QTest::keyClicks(field, host);
    QTest::mouseClick(root->findChild<QPushButton *>(QStringLiteral("checkOfficeNetwork")), Qt::LeftButton);
    return field;
}

} // namespace rarade::test

#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"
#include "app/ui/typography.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace rarade {

class TokenVault;

// The account's fonts on this device: heading and body font and whether each is bold, stored per
// account in the vault under "typography:<server>|<office>|<userId>". changed() is the listeners'
// signal; the custom flag is on only while stored or saved values of the bound account are in force.
class UserTypography : public QObject {
    Q_OBJECT
public:
    // The only font names ever stored or applied, in the order every list offers them.
    static const QStringList &allowedFonts();
    static QString vaultKey(const QString &accountKey) { return QStringLiteral("typography:") + accountKey; }

    explicit UserTypography(TokenVault &vault, QObject *parent = nullptr);
    // A read or write in flight ends unheard.
    ~UserTypography() override;

    // Switches to an account (none: signed out). A late read for an earlier account is dropped.
    Task<> bind(std::optional<QString> accountKey);
    // Stores the values for the bound account and applies them; fails when the vault write fails.
    Task<> save(QString headingFont, QString bodyFont, bool headingBold, bool bodyBold);
    // The text theme with the preferences applied; unchanged while the custom flag is off.
    TextTheme theme(const TextTheme &base) const;
    // Forgets the bound account and drops all listeners.
    void dispose();

    const std::optional<QString> &accountKey() const { return accountKey_; }
    const QString &headingFont() const { return headingFont_; }
    const QString &bodyFont() const { return bodyFont_; }
    bool headingBold() const { return headingBold_; }
    bool bodyBold() const { return bodyBold_; }
    bool custom() const { return custom_; }

signals:
    void changed();

private:
    void resetToDefaults();

    AbortScope scope_;
    // Fires when the typography goes: its vault reads and writes are awaited on it.
    AbortSignal abort_;
    TokenVault &vault_;
    std::optional<QString> accountKey_;
    QString headingFont_;
    QString bodyFont_;
    bool headingBold_ = true;
    bool bodyBold_ = false;
    bool custom_ = false;
};

// Hands a UserTypography down a widget subtree.
class TypographyScope {
public:
    static void set(QWidget *root, UserTypography *typography);
    // The typography of the nearest scope at or above place, or null.
    static UserTypography *of(const QWidget *place);
};

// The state and actions of the "My account fonts" dialog; it launches the save, which ends unheard
// once the dialog has gone.
class TypographySettingsController : public QObject {
    Q_OBJECT
public:
    TypographySettingsController(UserTypography &typography, bool arabic, QObject *parent = nullptr);
    ~TypographySettingsController() override;

    QString headingFont, bodyFont;
    bool headingBold = true, bodyBold = false;

    bool arabic() const { return arabic_; }
    bool saving() const { return saving_; }
    const QString &message() const { return message_; }

    void defaults();
    void save();

signals:
    void stateChanged();
    void saved();

private:
    Task<> saving(QString heading, QString body, bool boldHeading, bool boldBody);

    AbortScope scope_;
    AbortSignal abort_;
    UserTypography &typography_;
    bool arabic_;
    bool saving_ = false;
    QString message_;
};

// Shows the "My account fonts" dialog opened from place and completes when it closes; completes at
// once when place has no typography scope.
Task<> showTypographySettings(QWidget *place, bool arabic);

} // namespace rarade

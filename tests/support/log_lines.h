#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

// The log lines of a test, for checking that no secret reaches one: every rarade category is on
// while it lives.
namespace rarade::test {

// Every line logged while it lives, from any thread.
class LogLines {
public:
    LogLines()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("rarade.*=true"));
        current_ = this;
        previous_ = qInstallMessageHandler(&LogLines::record);
    }
    ~LogLines()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    static void record(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (current_) {
            QMutexLocker lock(&current_->mutex_);
            current_->lines_ << QString::fromLatin1(context.category ? context.category : "")
                    + QLatin1Char(' ') + message;
        }
    }
    static inline LogLines *current_ = nullptr;
    QtMessageHandler previous_;
    mutable QMutex mutex_;
    QStringList lines_;
};

} // namespace rarade::test

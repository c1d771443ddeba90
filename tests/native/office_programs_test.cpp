/*
 * Runs the desktop opener and the PDF converter against small shell scripts in place of the system
 * programs. Each script writes its arguments to a file beside itself before it does anything else,
 * and the tests read that file back once the operation has ended. Results are thus checked from
 * both sides: what the caller is told and what the program was given.
 */
#include "app/native/desktop_open.h"
#include "app/native/pdf_converter.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace rarade::native {
namespace {

using test::runToEnd;

const QString docxType
    = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");

// An executable shell script standing in for a system program; it records its arguments one a line.
QString script(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The arguments are recorded before the body runs, so a body that exits with an error or kills
    // itself still leaves its .args file.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/"
        + name.toUtf8() + ".args\"\n" + body);
    // The file is closed before it is run, because Linux can refuse to execute a file that is
    // still open for writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QStringList argumentsOf(const QString &program)
{
    QFile file(program + QStringLiteral(".args"));
    // No .args file means the program was never started, which gives an empty list.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Skipping empty parts removes the one after the last newline. It would also hide an empty
    // argument, and an argument containing a newline would come back as two.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(DesktopOpen, AsksTheDesktopForItsDefaultProgramFirst)
{
    struct Case {
        const char *what;
        QByteArray queryBody; // empty: no query program at all
        bool handedOver;
        DesktopOpenResult result;
    };
    // The exit status counts as well as the output: "echo writer.desktop; exit 4" names a program
    // but is still NoProgram, and so is an answer of blanks only.
    const std::vector<Case> cases {
        { "a default program", "echo libreoffice-writer.desktop\n", true, DesktopOpenResult::Opened },
        { "a default program the desktop fails to start", "echo writer.desktop\n", false,
            DesktopOpenResult::Failed },
        { "no default program", "exit 0\n", false, DesktopOpenResult::NoProgram },
        { "blank answer", "echo '  '\n", false, DesktopOpenResult::NoProgram },
        { "a failing query", "echo writer.desktop; exit 4\n", false, DesktopOpenResult::NoProgram },
        { "no query program", QByteArray(), false, DesktopOpenResult::NoProgram },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString query = c.queryBody.isEmpty() ? dir.filePath(QStringLiteral("absent"))
                                                    : script(dir, QStringLiteral("xdg-mime"), c.queryBody);
        QList<QUrl> handed;
        XdgDesktopOpener::Options options;
        options.xdgMime = query;
        const bool desktopStarts = c.result == DesktopOpenResult::Opened;
        // Stands in for the desktop's own opening of a URL. Returning false here is what must turn
        // into Failed, after the query has found a program.
        options.openUrl = [&handed, desktopStarts](const QUrl &url) {
            handed << url;
            return desktopStarts;
        };
        XdgDesktopOpener opener(options);
        // The name holds a space, a semicolon and $(x), which a shell would act on. It has to
        // arrive unchanged in the URL.
        const QString file = dir.filePath(QStringLiteral("a b;$(x).docx"));
        EXPECT_EQ(runToEnd(opener.open(file, docxType)), c.result);
        // Without a default program the desktop must not be asked at all. In the other cases it
        // is, even if it then fails to start the program.
        EXPECT_EQ(handed.isEmpty(), c.result == DesktopOpenResult::NoProgram);
        if (!handed.isEmpty()) {
            EXPECT_EQ(handed.first(), QUrl::fromLocalFile(file));
        }
        if (!c.queryBody.isEmpty()) {
            EXPECT_EQ(argumentsOf(query),
                (QStringList { QStringLiteral("query"), QStringLiteral("default"), docxType }));
        }
    }
}

TEST(PdfConversion, RunsTheOfficeProgramHeadlessInAPrivateProfile)
{
    struct Case {
        const char *what;
        QByteArray body;
        bool converted;
    };
    // The script's last argument is the source; "--outdir" is followed by the folder it writes to.
    const QByteArray writesPdf
        = "out=''; prev=''; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; "
          "done\nprintf '%%PDF-1.4 x' > \"$out/source.pdf\"\n";
    // The last case leaves a finished PDF but exits with 1, so the existence of the file alone
    // must not count as a conversion.
    const std::vector<Case> cases {
        { "a conversion", writesPdf, true },
        { "a failing program", "exit 3\n", false },
        { "a program that makes nothing", "exit 0\n", false },
        { "a program killed by a signal", "kill -9 $$\n", false },
        { "a PDF left by a failing program", writesPdf + "exit 1\n", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString program = script(dir, QStringLiteral("soffice"), c.body);
        const QString source = dir.filePath(QStringLiteral("work/source.docx"));
        QDir().mkpath(QFileInfo(source).path());
        QFile(source).open(QIODevice::WriteOnly);
        const QString output = dir.filePath(QStringLiteral("work/copy.pdf"));
        // The test does not create this folder. The script can only write to scratch/out if the
        // converter has made it first, and source.pdf from there must then end up as
        // work/copy.pdf.
        const QString scratch = dir.filePath(QStringLiteral("work/office"));
        LibreOfficeConverter::Options options;
        options.program = program;
        LibreOfficeConverter converter(options);

        EXPECT_EQ(runToEnd(converter.convert(source, output, scratch)), c.converted);
        EXPECT_EQ(QFileInfo::exists(output), c.converted);
        const QStringList arguments = argumentsOf(program);
        // Stops the case here when the count differs, because the lines below read the list by
        // position: the profile at 0, the conversion options at 4 to 7 and the source at 8.
        ASSERT_EQ(arguments.size(), 9);
        // A profile inside the scratch folder keeps the run apart from the user's own LibreOffice,
        // whose running instance would otherwise share the profile.
        EXPECT_EQ(arguments[0],
            QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(scratch + QStringLiteral("/profile")).toString());
        EXPECT_TRUE(arguments.contains(QStringLiteral("--headless")));
        EXPECT_EQ(arguments.mid(4, 4),
            (QStringList { QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                scratch + QStringLiteral("/out") }));
        EXPECT_EQ(arguments.last(), source);
    }
    {
        SCOPED_TRACE("a program that never ends");
        QTemporaryDir dir;
        ManualTime time;
        LibreOfficeConverter::Options options;
        options.program = script(dir, QStringLiteral("soffice"), "sleep 30\n");
        options.timers = &time;
        LibreOfficeConverter converter(options);
        // After 200 ms of real time the manual clock jumps by the whole time limit, so the
        // converter gives up on the sleeping script without the test waiting that long. The timer
        // fires because runToEnd keeps the event loop turning.
        QTimer::singleShot(200, [&time] { time.advance(LibreOfficeConverter::timeLimit); });
        EXPECT_FALSE(runToEnd(converter.convert(dir.filePath(QStringLiteral("s.docx")),
            dir.filePath(QStringLiteral("c.pdf")), dir.filePath(QStringLiteral("office")))));
    }
    LibreOfficeConverter::Options missing;
    // A program that cannot be started must end as an ordinary false result, neither as an
    // exception nor as a wait without end.
    missing.program = QStringLiteral("/nonexistent/soffice");
    LibreOfficeConverter absent(missing);
    QTemporaryDir dir;
    EXPECT_FALSE(runToEnd(absent.convert(dir.filePath(QStringLiteral("s.docx")),
        dir.filePath(QStringLiteral("c.pdf")), dir.filePath(QStringLiteral("office")))));
}

} // namespace
} // namespace rarade::native

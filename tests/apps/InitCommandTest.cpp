#include "support/DatabaseFixture.h"
#include "support/TvrxProgram.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace tvrx {
namespace {

using test::programBuilt;
using test::ProgramRun;
using test::runTvrx;

class InitCommandTest : public test::DatabaseFixture {};

TEST_P(InitCommandTest, CreatesThePharmacyAndLoadsTheSampleOnce) {
    if (!programBuilt()) GTEST_SKIP() << "the command-line host is not built";
    const ProgramRun first = runTvrx({QStringLiteral("init"), QStringLiteral("--db"),
                                      connectionString(), QStringLiteral("--sample")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("applied 001_initial")))
        << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Sample pharmacy: loaded")))
        << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Store: Cedar Hollow Pharmacy")))
        << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QRegularExpression(QStringLiteral("\\n  PATIENT +12\\n"))))
        << first.out.toStdString();
    EXPECT_TRUE(first.err.isEmpty()) << first.err.toStdString();

    const ProgramRun second =
        runTvrx({QStringLiteral("init"), QStringLiteral("--db=") + connectionString(),
                 QStringLiteral("--sample")});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("up to date"))) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Sample pharmacy: not loaded")))
        << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QRegularExpression(QStringLiteral("\\n  PATIENT +12\\n"))))
        << second.out.toStdString();
    EXPECT_TRUE(second.err.isEmpty()) << second.err.toStdString();
}

TVRX_BACKENDS(InitCommandTest);

TEST(InitCommand, RefusesBadArgumentsAndUnreachableDatabases) {
    if (!programBuilt()) GTEST_SKIP() << "the command-line host is not built";
    QTemporaryDir folder;
    const struct {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{}, 2, "--db is required"},
        {{QStringLiteral("--db")}, 2, "--db needs a database"},
        {{QStringLiteral("--db"), folder.filePath(QStringLiteral("a.db")),
          QStringLiteral("--samples")},
         2,
         "unexpected argument '--samples'"},
        {{QStringLiteral("--db"), folder.filePath(QStringLiteral("no/such/folder/a.db"))},
         1,
         "cannot open the database"},
        {{QStringLiteral("--db"), QStringLiteral("postgresql://nobody:secret@127.0.0.1:1/none")},
         1,
         "cannot open the database postgresql://nobody@127.0.0.1:1/none"},
        {{QStringLiteral("--db"), QStringLiteral("mysql://host/db")},
         1,
         "cannot open the database"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runTvrx(QStringList{QStringLiteral("init")} + c.args);
        const std::string shown = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << shown;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.err)))
            << shown << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("secret"))) << shown;
        if (c.exitCode == 1) {
            EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1)
                << shown << ": " << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.isEmpty()) << shown << ": " << run.out.toStdString();
    }
}

}  // namespace
}  // namespace tvrx

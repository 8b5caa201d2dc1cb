#include "support/DatabaseFixture.h"
#include "support/TvrxProgram.h"

#include <QTemporaryDir>

namespace tvrx {
namespace {

using test::programBuilt;
using test::runTvrx;

class InitCommandTest : public test::DatabaseFixture {};

TEST_P(InitCommandTest, CreatesThePharmacyAndLoadsTheSampleOnce) {
    if (!programBuilt()) GTEST_SKIP() << "the command-line host is not built";
    const QString patients = QStringLiteral("\n  PATIENT          12\n");
    const test::ExpectedRun runs[] = {
        {{"init", "--db", connectionString(), "--sample"},
         0,
         {"applied 001_initial", "Sample pharmacy: loaded", "Store: Cedar Hollow Pharmacy",
          patients},
         ""},
        {{"init", "--db=" + connectionString(), "--sample"},
         0,
         {"up to date", "Sample pharmacy: not loaded", patients},
         ""},
    };
    test::expectRuns(runs);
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
        {{"--db"}, 2, "--db needs a database"},
        {{"--db", folder.filePath("a.db"), "--samples"}, 2, "unexpected argument '--samples'"},
        {{"--db", folder.filePath("no/such/folder/a.db")}, 1, "cannot open the database"},
        {{"--db", "postgresql://nobody:secret@127.0.0.1:1/none"},
         1,
         "cannot open the database postgresql://nobody@127.0.0.1:1/none"},
        {{"--db", "mysql://host/db"}, 1, "cannot open the database"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = runTvrx(QStringList{"init"} + c.args);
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
